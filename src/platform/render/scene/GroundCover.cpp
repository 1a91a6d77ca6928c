/*
 * Keeps running sums of crop colour, height and weight for each texel of a ground, so that a plant
 * can be added or taken away without visiting its neighbours. Adding and removing renderers change
 * only these sums and widen a rectangle of touched texels; Refresh later turns that rectangle into
 * pixels and empties it. Sample reads the sums directly, so it sees changes before a refresh.
 * Grounds and covers may come live in either order: a cover with no ground under it waits with
 * index -1.
 */
#include "platform/render/scene/GroundCover.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/scene/Material.h"
#include "platform/render/scene/Mesh.h"
#include "platform/render/scene/MeshRenderer.h"
#include "platform/render/scene/Texture2D.h"
#include <algorithm>
#include <cmath>

namespace furrow {

namespace {
// The weight a texel inside a field gathers from the plants around it is
// well above this; edges fade out over the last plant's footprint.
constexpr float kFullWeight = 0.35f;
constexpr int kChannels = 5;
} // namespace

GroundCover& GroundCover::Get() {
    static GroundCover cover;
    return cover;
}

FURROW_STATIC_RESET([] { GroundCover::Get().Clear(); })

void GroundCover::Clear() {
    // Freed slots have a null renderer. The index must go back to -1 because Add turns away a
    // renderer that still holds one.
    for (const Cover& c : covers_)
        if (c.renderer) c.renderer->coverIndex = -1;
    grounds_.clear();
    covers_.clear();
    freeCovers_.clear();
}

float GroundCover::Encode(float coverage, float height) {
    coverage = std::clamp(coverage, 0.0f, 1.0f);
    // Coverage 0.5 gives 0.25 whatever the height; full coverage at height 1.25 gives 0.5 + 0.5 *
    // 0.5 = 0.75.
    if (coverage < 1.0f) return coverage * 0.5f;
    return 0.5f + 0.5f * std::clamp(height / kTallest, 0.0f, 1.0f);
}

bool GroundCover::IsGround(const MeshRenderer* r) const {
    const Material* m = r->sharedMaterial();
    return m && m->kind() == ShaderKind::FieldGround;
}

// Ignores height and takes the first match where bounds overlap. The result is an index into
// grounds_, so erasing a ground shifts the later ones.
int GroundCover::GroundAt(const Vector3& p) const {
    for (size_t i = 0; i < grounds_.size(); ++i) {
        const Ground& g = grounds_[i];
        if (p.x >= g.lo.x && p.x <= g.hi.x && p.z >= g.lo.z && p.z <= g.hi.z) return static_cast<int>(i);
    }
    return -1;
}

// Adds a cover's footprint to the sums with sign 1 and takes it out with -1. Both calls must see
// the same position, colour and mesh bounds, or a remainder stays behind.
void GroundCover::Deposit(Ground& g, const Cover& c, float sign) {
    const Mesh* mesh = g.renderer->mesh().get();
    if (!mesh) return;
    if (g.sums.empty()) {
        // The first crop on this ground: its picture is made now.
        g.sums.assign(static_cast<size_t>(kSize) * kSize * kChannels, 0.0f);
        g.picture = Texture2D::Create(kSize, kSize);
        g.picture->SetName("ground cover");
        g.picture->Fill(Color(0, 0, 0, 0));
        g.picture->Apply();
    }
    Vector3 local = g.toLocal.MultiplyPoint3x4(c.at);
    Vector3 lo = mesh->boundsCenter() - mesh->boundsExtents();
    Vector3 size = mesh->boundsExtents() * 2.0f;
    if (size.x <= 0 || size.z <= 0) return;
    float u = (local.x - lo.x) / size.x, v = (local.z - lo.z) / size.z;
    // Texel centres lie at half steps, hence the 0.5: u = 0.5 gives 63.5, midway between texels 63
    // and 64.
    float cx = u * kSize - 0.5f, cy = v * kSize - 0.5f;
    float radius = kFootprint / g.metresPerTexel;
    int x0 = std::max(0, static_cast<int>(std::floor(cx - radius))), x1 = std::min(kSize - 1, static_cast<int>(std::ceil(cx + radius)));
    int y0 = std::max(0, static_cast<int>(std::floor(cy - radius))), y1 = std::min(kSize - 1, static_cast<int>(std::ceil(cy + radius)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float dx = (static_cast<float>(x) - cx) / radius, dy = (static_cast<float>(y) - cy) / radius;
            // Weight falls from 1 at the plant to 0 at the radius. At one metre a texel the radius
            // is 1.6 texels, so a texel one step away gets 1 - (1 / 1.6)² = 0.61.
            float w = 1.0f - (dx * dx + dy * dy);
            if (w <= 0) continue;
            w *= sign;
            float* s = &g.sums[(static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * kChannels];
            s[0] += c.colour.r * w;
            s[1] += c.colour.g * w;
            s[2] += c.colour.b * w;
            s[3] += c.colour.a * w;
            s[4] += w;
        }
    // A footprint wholly off the picture leaves an empty range, which must not stretch the changed
    // rectangle.
    if (x0 > x1 || y0 > y1) return;
    g.x0 = std::min(g.x0, x0);
    g.y0 = std::min(g.y0, y0);
    g.x1 = std::max(g.x1, x1);
    g.y1 = std::max(g.y1, y1);
}

void GroundCover::Attach(size_t i) {
    Cover& c = covers_[i];
    c.ground = GroundAt(c.at);
    if (c.ground >= 0) Deposit(grounds_[static_cast<size_t>(c.ground)], c, 1.0f);
}

void GroundCover::Add(MeshRenderer* r) {
    if (IsGround(r)) {
        for (const Ground& g : grounds_)
            if (g.renderer == r) return;
        Ground g;
        g.renderer = r;
        const Matrix4x4& m = r->transform()->localToWorldMatrix();
        g.toLocal = m.inverse();
        const Mesh* mesh = r->mesh().get();
        Vector3 c = mesh ? mesh->boundsCenter() : Vector3{};
        Vector3 e = mesh ? mesh->boundsExtents() : Vector3{};
        g.lo = g.hi = m.MultiplyPoint3x4(c);
        // The bits of k pick the sign on each axis: 5 is +x, -y, +z. All eight corners are needed
        // because a turned ground's world box is not spanned by two of them.
        for (int k = 0; k < 8; ++k) {
            Vector3 corner{c.x + ((k & 1) ? e.x : -e.x), c.y + ((k & 2) ? e.y : -e.y), c.z + ((k & 4) ? e.z : -e.z)};
            Vector3 w = m.MultiplyPoint3x4(corner);
            g.lo = Vector3::Min(g.lo, w);
            g.hi = Vector3::Max(g.hi, w);
        }
        // The lower limit keeps the radius division in Deposit finite when there is no mesh and
        // the width is zero.
        g.metresPerTexel = std::max(0.05f, (g.hi.x - g.lo.x) / static_cast<float>(kSize));
        // Must be stored before the loop below, since Attach looks the ground up in grounds_.
        grounds_.push_back(std::move(g));
        // Covers that came live before their ground.
        for (size_t i = 0; i < covers_.size(); ++i)
            if (covers_[i].renderer && covers_[i].ground < 0) Attach(i);
        return;
    }
    // A second Add of the same renderer would count its weight twice.
    if (r->cover().a <= 0 || r->coverIndex >= 0) return;
    size_t i;
    // Slots are reused and never shifted, so the indices held by other renderers stay valid.
    if (!freeCovers_.empty()) {
        i = freeCovers_.back();
        freeCovers_.pop_back();
    } else {
        i = covers_.size();
        covers_.emplace_back();
    }
    Cover& c = covers_[i];
    c.renderer = r;
    c.at = r->transform()->position();
    c.colour = r->cover();
    r->coverIndex = static_cast<int>(i);
    Attach(i);
}

void GroundCover::Remove(MeshRenderer* r) {
    if (r->coverIndex >= 0 && static_cast<size_t>(r->coverIndex) < covers_.size()) {
        size_t i = static_cast<size_t>(r->coverIndex);
        Cover& c = covers_[i];
        if (c.renderer == r) {
            // Uses the position and colour stored by Add, so a renderer that has moved since still
            // clears the place it marked.
            if (c.ground >= 0) Deposit(grounds_[static_cast<size_t>(c.ground)], c, -1.0f);
            c = Cover{};
            freeCovers_.push_back(i);
        }
        r->coverIndex = -1;
        return;
    }
    for (size_t gi = 0; gi < grounds_.size(); ++gi) {
        if (grounds_[gi].renderer != r) continue;
        // Taken off only if the material still shows this ground's picture; another texture is
        // left alone.
        if (Material* m = r->sharedMaterial(); m && m->GetTexture("_Cover") == grounds_[gi].picture.get())
            m->SetTexture("_Cover", nullptr);
        grounds_.erase(grounds_.begin() + static_cast<std::ptrdiff_t>(gi));
        // The covers on it wait for a ground; those on later grounds move up one.
        for (Cover& c : covers_) {
            if (!c.renderer) continue;
            if (c.ground == static_cast<int>(gi)) c.ground = -1;
            else if (c.ground > static_cast<int>(gi)) --c.ground;
        }
        return;
    }
}

void GroundCover::Refresh() {
    for (Ground& g : grounds_) {
        if (!g.picture) continue;
        if (Material* m = g.renderer->sharedMaterial(); m && m->GetTexture("_Cover") != g.picture.get())
            m->SetTexture("_Cover", g.picture);
        // An empty rectangle, as set at the end of the last refresh, means that no texel changed.
        if (g.x1 < g.x0) continue;
        for (int y = g.y0; y <= g.y1; ++y)
            for (int x = g.x0; x <= g.x1; ++x) {
                const float* s = &g.sums[(static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * kChannels];
                // Adding and subtracting floats can leave a tiny remainder where the last plant
                // went; it counts as bare, and the division below stays sound.
                if (s[4] <= 1e-4f) {
                    g.picture->SetPixel(x, y, Color(0, 0, 0, 0));
                    continue;
                }
                float inv = 1.0f / s[4];
                // Dividing by the weight gives the average colour and height. A weight of 0.14 is
                // coverage 0.4, stored as alpha 0.2.
                g.picture->SetPixel(x, y, Color(s[0] * inv, s[1] * inv, s[2] * inv, Encode(s[4] / kFullWeight, s[3] * inv)));
            }
        g.picture->Apply();
        g.x0 = g.y0 = kSize;
        g.x1 = g.y1 = -1;
    }
}

std::shared_ptr<Texture2D> GroundCover::CoverOf(const MeshRenderer* ground) const {
    // (null too for a ground nothing has stood on yet)
    for (const Ground& g : grounds_)
        if (g.renderer == ground) return g.picture;
    return nullptr;
}

bool GroundCover::Sample(const Vector3& world, Color& colour, float& height) const {
    int gi = GroundAt(world);
    if (gi < 0) return false;
    const Ground& g = grounds_[static_cast<size_t>(gi)];
    const Mesh* mesh = g.renderer->mesh().get();
    if (!mesh) return false;
    Vector3 local = g.toLocal.MultiplyPoint3x4(world);
    Vector3 lo = mesh->boundsCenter() - mesh->boundsExtents();
    Vector3 size = mesh->boundsExtents() * 2.0f;
    // The world box of a turned ground reaches past its mesh, so a point there is clamped to the
    // nearest edge texel.
    int x = std::clamp(static_cast<int>((local.x - lo.x) / size.x * kSize), 0, kSize - 1);
    int y = std::clamp(static_cast<int>((local.z - lo.z) / size.z * kSize), 0, kSize - 1);
    const float* s = g.sums.empty() ? nullptr : &g.sums[(static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * kChannels];
    // Bare ground still returns true, with zero colour and height; false is for points with no
    // ground or no mesh.
    if (!s || s[4] <= 1e-4f) {
        colour = Color(0, 0, 0, 0);
        height = 0;
        return true;
    }
    float inv = 1.0f / s[4];
    colour = Color(s[0] * inv, s[1] * inv, s[2] * inv, std::clamp(s[4] / kFullWeight, 0.0f, 1.0f));
    height = s[3] * inv;
    return true;
}

} // namespace furrow
