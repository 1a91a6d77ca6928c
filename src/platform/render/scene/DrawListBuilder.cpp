/*
 * Turns a camera or sun-shadow view into a list of instanced batches, lights and particles.
 * Renderers come from the cull grid, are tested against distance and frustum, and are counted into
 * batches found through a hash table. The batches are then sorted and the instances copied into
 * consecutive ranges, so gathering has to finish before any range is known. The builder's working
 * buffers are reused from one Build to the next, so one builder can serve only one Build at a
 * time.
 */
#include "platform/render/scene/DrawListBuilder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/scene/Camera.h"
#include "platform/render/scene/CullGrid.h"
#include "platform/render/scene/Light.h"
#include "platform/render/scene/Material.h"
#include "platform/render/scene/Mesh.h"
#include "platform/render/scene/MeshRenderer.h"
#include "platform/render/scene/ParticleSystem.h"
#include "platform/render/scene/QualitySettings.h"
#include "platform/render/scene/RenderRegistry.h"
#include <algorithm>
#include <cmath>
#include <cstring>

namespace furrow {
namespace {

// The six planes of a view-projection matrix (GL clip space), normals inward.
void FrustumPlanes(const Matrix4x4& m, std::array<Vector3, 6>& n, std::array<float, 6>& d) {
    auto row = [&](int r) { return std::array<float, 4>{m.at(r, 0), m.at(r, 1), m.at(r, 2), m.at(r, 3)}; };
    auto r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    const std::array<float, 4>* rows[3] = {&r0, &r1, &r2};
    // Clip space keeps a point when -w <= x <= w, and likewise for y and z. Each pair of planes is
    // therefore the w row plus and minus one axis row.
    for (int i = 0; i < 3; ++i) {
        const auto& r = *rows[i];
        std::array<float, 4> lo{r3[0] + r[0], r3[1] + r[1], r3[2] + r[2], r3[3] + r[3]};
        std::array<float, 4> hi{r3[0] - r[0], r3[1] - r[1], r3[2] - r[2], r3[3] - r[3]};
        for (int k = 0; k < 2; ++k) {
            const auto& p = k == 0 ? lo : hi;
            // Dividing by the normal's length makes d a true distance, which the sphere test needs
            // to compare it with a radius. A normal of almost no length is left undivided.
            float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
            if (len < 1e-12f) len = 1;
            n[static_cast<size_t>(i * 2 + k)] = {p[0] / len, p[1] / len, p[2] / len};
            d[static_cast<size_t>(i * 2 + k)] = p[3] / len;
        }
    }
}

// Rejects a sphere only when it lies wholly outside one plane. Near the frustum's corners some
// that cannot be seen still pass, which costs a draw but never loses an object.
bool SphereVisible(const std::array<Vector3, 6>& n, const std::array<float, 6>& d, const Vector3& c, float r) {
    for (size_t i = 0; i < 6; ++i)
        if (Vector3::Dot(n[i], c) + d[i] < -r) return false;
    return true;
}

// A layer distance of 0 means the far plane, and a larger one cannot exceed it: with farClip 1000,
// 150 stays 150 while 0 and 2000 both give 1000.
float CullOf(const DrawView& v, int layer) {
    float c = layer >= 0 && layer < 32 ? v.layerCull[static_cast<size_t>(layer)] : 0.0f;
    return c > 0 ? std::min(c, v.farClip) : v.farClip;
}

// The range is tested first because shifting by 32 or more, or by a negative amount, is undefined.
bool LayerDrawn(int mask, int layer) { return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0; }

// Whether any part of a box lies on the inner side of every plane.
bool BoxVisible(const std::array<Vector3, 6>& n, const std::array<float, 6>& d, const Vector3& lo, const Vector3& hi) {
    for (size_t i = 0; i < 6; ++i) {
        // The corner farthest along the inward normal; if even that one is outside the plane, the
        // whole box is.
        Vector3 far{n[i].x >= 0 ? hi.x : lo.x, n[i].y >= 0 ? hi.y : lo.y, n[i].z >= 0 ? hi.z : lo.z};
        if (Vector3::Dot(n[i], far) + d[i] < 0) return false;
    }
    return true;
}

// Adds up the gap on each axis, which is 0 where the point lies between the sides: x = 10 against
// 32..64 gives 22. Inside the box the result is 0, so the cell around the viewer is not lost to
// distance.
float DistanceToBox(const Vector3& p, const Vector3& lo, const Vector3& hi) {
    float dx = std::max({lo.x - p.x, 0.0f, p.x - hi.x});
    float dy = std::max({lo.y - p.y, 0.0f, p.y - hi.y});
    float dz = std::max({lo.z - p.z, 0.0f, p.z - hi.z});
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The final shift folds high bits into the low ones, which are the ones the table's mask keeps.
uint64_t Mix(uint64_t a, uint64_t b) {
    uint64_t h = a * 0x9E3779B97F4A7C15ull ^ (b + 0x632BE59BD9B4E019ull + (a << 6) + (a >> 2));
    return h ^ (h >> 29);
}
} // namespace

// The aspect is the caller's, so a view can be built for a target whose shape differs from the
// camera's own.
DrawView DrawView::Of(const Camera& cam, float aspect) {
    DrawView v;
    v.view = cam.worldToCameraMatrix();
    v.projection = cam.ProjectionMatrix(aspect);
    v.position = cam.transform()->position();
    v.cullingMask = cam.cullingMask;
    v.farClip = cam.farClipPlane;
    v.layerCull = cam.layerCullDistances();
    return v;
}

DrawView DrawView::SunShadowOf(const Camera& main, const Vector3& sunDirection) {
    const QualitySettings::Shadows quality = QualitySettings::shadowQuality();
    const Transform* ct = main.transform();
    const float dist = std::min(QualitySettings::shadowDistance(), quality.distance);
    // With dist = 100 the square is 120 m wide and centred 45 m ahead. With the light square to
    // the view it covers from 15 m behind the camera to 105 m in front.
    const float half = dist * 0.6f;
    Vector3 dir = sunDirection.normalized();
    // A nearly vertical light would be parallel to the up vector and leave the rotation undefined,
    // so another axis stands in.
    Quaternion rot = Quaternion::LookRotation(dir, std::fabs(dir.y) > 0.99f ? Vector3::forward() : Vector3::up());
    Vector3 centre = ct->position() + ct->forward() * (dist * 0.45f);
    Vector3 local = Quaternion::Inverse(rot) * centre;
    // Moves the centre in whole shadow-map texels, measured in the light's own axes, so that
    // shadow edges do not crawl as the camera moves. A 120 m square on a 2048 map steps by about
    // 0.06 m.
    const float texel = 2 * half / static_cast<float>(quality.mapSize);
    local.x = std::floor(local.x / texel) * texel;
    local.y = std::floor(local.y / texel) * texel;
    centre = rot * local;
    DrawView v;
    // The eye is drawn back 500 m against the light, and the depth range of 1 to 1000 then covers
    // about 500 m on either side of the centre.
    v.view = Matrix4x4::View(centre - dir * 500.0f, rot);
    v.projection = Matrix4x4::Orthographic(-half, half, -half, half, 1.0f, 1000.0f);
    // The viewer's position, not the light's: culling distances for shadows are measured from the
    // main camera.
    v.position = ct->position();
    v.cullingMask = main.cullingMask;
    // Only what stands near enough casts a shadow.
    v.farClip = std::min(main.farClipPlane, quality.casterDistance);
    v.layerCull = main.layerCullDistances();
    v.shadowCasters = true;
    return v;
}

// Finds or appends the batch for a mesh, material and shadow flag by open addressing. A slot
// counts only if it carries the current generation, so raising that number empties the table
// without touching it. The returned index stays valid during gathering; a reference into
// out.batches may not survive the next call.
uint32_t DrawListBuilder::BatchFor(const Mesh* mesh, const Material* material, bool rs, DrawList& out) {
    // Keeps the table at most half full, so a probe always meets a free slot: 127 batches still
    // fit 256 slots, and the 129th batch makes it 512. Starting at 256 and doubling keeps the size
    // a power of two, as the mask requires.
    if (slots_.size() < 2 * (out.batches.size() + 1)) {
        // Grow and re-enter this frame's batches.
        slots_.assign(std::max<size_t>(256, slots_.size() * 2), Slot{});
        ++generation_;
        // The batches already differ from each other, so re-entering them needs no key comparison,
        // only a free slot.
        for (uint32_t i = 0; i < out.batches.size(); ++i) {
            const DrawBatch& b = out.batches[i];
            size_t mask = slots_.size() - 1;
            size_t h = Mix(b.mesh->id(), reinterpret_cast<uintptr_t>(b.material) ^ (b.receiveShadows ? 1u : 0u)) & mask;
            while (slots_[h].generation == generation_) h = (h + 1) & mask;
            slots_[h] = {b.mesh->id(), b.material, b.receiveShadows, i, generation_};
        }
    }
    size_t mask = slots_.size() - 1;
    size_t h = Mix(mesh->id(), reinterpret_cast<uintptr_t>(material) ^ (rs ? 1u : 0u)) & mask;
    while (slots_[h].generation == generation_) {
        const Slot& s = slots_[h];
        if (s.mesh == mesh->id() && s.material == material && s.receiveShadows == rs) return s.batch;
        h = (h + 1) & mask;
    }
    uint32_t index = static_cast<uint32_t>(out.batches.size());
    DrawBatch b;
    b.mesh = mesh;
    b.material = material;
    b.receiveShadows = rs;
    out.batches.push_back(b);
    slots_[h] = {mesh->id(), material, rs, index, generation_};
    return index;
}

// Gathering counts the instances of each batch, sorting fixes the batch order, running sums give
// each its range, and a second pass over the visible renderers fills the ranges.
void DrawListBuilder::Build(const DrawView& v, DrawList& out) {
    out.Clear();
    out.view = v.view;
    out.projection = v.projection;
    out.viewProjection = v.projection * v.view;
    out.cameraPosition = v.position;
    std::array<Vector3, 6> pn;
    std::array<float, 6> pd;
    FrustumPlanes(out.viewProjection, pn, pd);
    ++generation_;
    if (generation_ == 0) {  // wrapped: old slots must not look current
        slots_.assign(slots_.size(), Slot{});
        generation_ = 1;
    }
    visible_.clear();
    GatherRenderers(v, pn, pd, out);
    out.visibleRenderers = visible_.size();

    // Opaque batches grouped by shader and material, then transparent ones far to near.
    const size_t n = out.batches.size();
    // Indices are sorted rather than batches, because the visible renderers still refer to batches
    // by their old position.
    order_.resize(n);
    for (uint32_t i = 0; i < n; ++i) order_[i] = i;
    const auto& batches = out.batches;
    std::sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) {
        const DrawBatch& x = batches[a];
        const DrawBatch& y = batches[b];
        int qx = x.material->renderQueue(), qy = y.material->renderQueue();
        // Queues from 2500 up are drawn as transparent. The same limit decides opaqueCount below,
        // so the two must change together.
        bool tx = qx >= 2500, ty = qy >= 2500;
        if (tx != ty) return !tx;
        // A transparent batch is ordered by its farthest instance; instances inside a batch keep
        // the order they were gathered in. Equal distances fall back to the index for a stable
        // result.
        if (tx) return x.distance != y.distance ? x.distance > y.distance : a < b;
        if (qx != qy) return qx < qy;
        if (x.material->kind() != y.material->kind()) return x.material->kind() < y.material->kind();
        // The address order means nothing in itself; it only brings batches of one material
        // together.
        if (x.material != y.material) return x.material < y.material;
        return x.mesh->id() < y.mesh->id();
    });
    sorted_.resize(n);
    fill_.resize(n);
    uint32_t first = 0;
    for (uint32_t i = 0; i < n; ++i) {
        sorted_[i] = batches[order_[i]];
        // Running sum of the counts: batches of 3, 1 and 2 instances start at 0, 3 and 4.
        sorted_[i].first = first;
        first += sorted_[i].count;
        fill_[order_[i]] = i;  // old index -> new index
        // Opaque batches come first, so the last one seen leaves their total here.
        if (sorted_[i].material->renderQueue() < 2500) out.opaqueCount = i + 1;
        out.triangles += sorted_[i].mesh->triangleCount() * sorted_[i].count;
    }
    // fill_ now maps old to new; count placed instances per new batch in order_.
    for (uint32_t i = 0; i < n; ++i) order_[i] = 0;
    out.instances.resize(visible_.size());
    for (const Visible& vis : visible_) {
        uint32_t nb = fill_[vis.batch];
        // A batch starting at 3 with two instances already placed puts the next one at 5.
        DrawInstance& inst = out.instances[sorted_[nb].first + order_[nb]++];
        // Read through the address kept while gathering, so transforms must not change or go away
        // between the two passes.
        std::memcpy(inst.model, vis.matrix->m, sizeof inst.model);
        const Color& c = vis.renderer->color();
        inst.color[0] = c.r; inst.color[1] = c.g; inst.color[2] = c.b; inst.color[3] = c.a;
    }
    // The list receives the sorted batches, and its old storage stays with the builder for the
    // next frame.
    out.batches.swap(sorted_);

    if (!v.shadowCasters) {
        GatherLights(v, out);
        GatherParticles(v, pn, pd, out);
    }
}

// The cheap rejections first: a layer the view does not draw costs nothing,
// a cell of the grid beyond the layer's reach or outside the frustum costs
// one test for all its renderers; what is left is tested one by one.
void DrawListBuilder::GatherRenderers(const DrawView& v, const std::array<Vector3, 6>& pn, const std::array<float, 6>& pd,
                                      DrawList& out) {
    CullGrid& grid = CullGrid::Get();
    // Has to come before any cell is read, or moved objects would be judged by their old cells and
    // bounds.
    grid.Refresh();
    const QualitySettings::Crops crops = QualitySettings::crops();
    for (int layer = 0; layer < 32; ++layer) {
        if (!LayerDrawn(v.cullingMask, layer)) continue;
        const float layerCull = CullOf(v, layer);
        for (int crop = 0; crop < 2; ++crop) {
            const int group = CullGrid::GroupOf(layer, crop == 1);
            const float cull = crop ? std::min(layerCull, crops.draw) : layerCull;
            // For anything but crops this equals the culling limit, so a low-detail mesh is used
            // only when the centre is past the limit while the sphere still reaches inside.
            const float detail = crop ? crops.detail : cull;
            auto visit = [&](uint32_t index) {
                const CullGrid::Entry& e = grid.entry(index);
                const MeshRenderer* r = e.renderer;
                ++out.consideredRenderers;
                // Needed for each renderer as well, since a cell with one caster may hold others
                // that cast nothing, and large ones have no cell.
                if (v.shadowCasters && !r->castShadows()) return;
                const Mesh* mesh = r->mesh().get();
                if (!mesh || mesh->triangles.empty()) return;
                const Matrix4x4& m = r->transform()->localToWorldMatrix();
                Vector3 centre = m.MultiplyPoint3x4(mesh->boundsCenter());
                float radius = mesh->boundsRadius() * m.MaxScale();
                float dist = (centre - v.position).magnitude();
                // Measured to the near side of the sphere: with a limit of 100, a centre at 103
                // and radius 5 is still drawn.
                if (dist - radius > cull) return;
                if (!SphereVisible(pn, pd, centre, radius)) return;
                // A crop beyond its detail distance is drawn in its low-detail shape.
                if (dist > detail && r->lodMesh() && !r->lodMesh()->triangles.empty()) mesh = r->lodMesh().get();
                // Looked up after the choice of shape, so full and low-detail meshes land in
                // separate batches.
                uint32_t b = BatchFor(mesh, r->sharedMaterialPtr().get(), r->receiveShadows, out);
                DrawBatch& batch = out.batches[b];
                ++batch.count;
                batch.distance = std::max(batch.distance, dist);
                visible_.push_back({r, &m, b});
            };
            for (uint32_t c : grid.cellsOf(group)) {
                const CullGrid::Cell& cell = grid.cell(c);
                if (cell.members.empty()) continue;
                if (v.shadowCasters && cell.casters == 0) continue;
                ++out.consideredCells;
                if (DistanceToBox(v.position, cell.min, cell.max) > cull) continue;
                if (!BoxVisible(pn, pd, cell.min, cell.max)) continue;
                for (uint32_t i : cell.members) visit(i);
            }
            // These have no cell bounds to reject them together, so each is tested in every view
            // that draws the group.
            for (uint32_t i : grid.largeOf(group)) visit(i);
        }
    }
}

// Collects point and spot lights by reach alone, without a frustum test, because a lamp behind the
// camera can still light what is in front. Directional light is left to the frame's lighting.
void DrawListBuilder::GatherLights(const DrawView& v, DrawList& out) {
    for (const Light* l : RenderRegistry::lights()) {
        if (l->type == LightType::Directional) continue;
        if (!LayerDrawn(v.cullingMask, l->gameObject()->layer())) continue;
        const Transform* t = l->transform();
        DrawLight d;
        d.position = t->position();
        d.direction = t->forward();
        d.color = {l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity, 1};
        d.range = std::max(l->range, 0.01f);
        // Half the cone in radians: 60 degrees gives cos 30 = 0.87. The clamp keeps the half angle
        // below 90, so a spot's value stays positive and cannot be confused with a point light's
        // -1.
        d.cosOuter = l->type == LightType::Spot ? std::cos(std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * 0.0174532925f) : -1.0f;
        d.distance = (d.position - v.position).magnitude();
        // The far edge counts, not the lamp itself: with farClip 1000, a lamp at 1008 with range
        // 10 is kept.
        if (d.distance - d.range > v.farClip) continue;
        out.lights.push_back(d);
    }
    // Partitions around the limit instead of sorting fully; the nearest lights are kept, in no
    // particular order.
    if (out.lights.size() > static_cast<size_t>(v.maxLights)) {
        auto mid = out.lights.begin() + v.maxLights;
        std::nth_element(out.lights.begin(), mid, out.lights.end(),
                         [](const DrawLight& a, const DrawLight& b) { return a.distance < b.distance; });
        out.lights.resize(static_cast<size_t>(v.maxLights));
    }
}

void DrawListBuilder::GatherParticles(const DrawView& v, const std::array<Vector3, 6>& pn, const std::array<float, 6>& pd,
                                      DrawList& out) {
    for (const ParticleSystem* ps : RenderRegistry::particleSystems()) {
        if (ps->particleCount() == 0) continue;
        int layer = ps->gameObject()->layer();
        if (!LayerDrawn(v.cullingMask, layer)) continue;
        float cull = CullOf(v, layer);
        const Matrix4x4& m = ps->transform()->localToWorldMatrix();
        const auto& list = ps->particles();
        for (int i = 0; i < ps->particleCount(); ++i) {
            const auto& p = list[static_cast<size_t>(i)];
            // Particles simulated in local space follow their object, so only they go through its
            // matrix.
            Vector3 pos = ps->worldSpace ? p.position : m.MultiplyPoint3x4(p.position);
            float size = ps->SizeOf(p);
            // Distance is taken to the centre here, while the frustum test below uses the size as
            // a radius, so a particle at the screen's edge does not vanish early.
            if ((pos - v.position).magnitude() > cull) continue;
            if (!SphereVisible(pn, pd, pos, size)) continue;
            Color c = ps->ColorOf(p);
            out.particles.push_back({{pos.x, pos.y, pos.z}, size, {c.r, c.g, c.b, c.a}});
        }
    }
}

} // namespace furrow
