/*
 * Holds a camera's settings and turns them into matrices, pixel sizes and conversions between
 * world and screen. Enabled cameras sit in RenderRegistry, from which main and GetAllCameras pick.
 * Sizes start from the render texture if there is one and from the Screen otherwise, are cut down
 * by rect, and feed the aspect ratio and so the projection. The conversions use those same sizes,
 * so a change to one must be carried through to the others.
 */
#include "platform/render/scene/Camera.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Transform.h"
#include "platform/render/scene/RenderRegistry.h"
#include "platform/render/scene/RenderTexture.h"
#include "platform/render/scene/Screen.h"
#include <algorithm>
#include <cmath>

namespace furrow {

FURROW_COMPONENT(Camera)

namespace {
// Numbers cameras in order of creation, which settles the drawing order of cameras with equal
// depth.
uint64_t NextOrder() { static uint64_t n = 0; return ++n; }
constexpr float kDeg = 0.017453292519943f;
} // namespace

Camera::Camera() : order_(NextOrder()) {}
// The registry holds plain pointers, so a camera must not outlive its place there.
Camera::~Camera() { RenderRegistry::Remove(RenderRegistry::cameras(), this); }

void Camera::Configure(Config& cfg) {
    cfg.Read("fieldOfView", fieldOfView);
    cfg.Read("nearClipPlane", nearClipPlane);
    cfg.Read("farClipPlane", farClipPlane);
    cfg.Read("orthographic", orthographic);
    cfg.Read("orthographicSize", orthographicSize);
    cfg.Read("depth", depth);
    std::string clear;
    if (cfg.Read("clearFlags", clear)) {
        if (clear == "skybox") clearFlags = CameraClearFlags::Skybox;
        else if (clear == "color") clearFlags = CameraClearFlags::SolidColor;
        else if (clear == "depth") clearFlags = CameraClearFlags::Depth;
        else if (clear == "nothing") clearFlags = CameraClearFlags::Nothing;
        else cfg.Error("clearFlags: expected skybox, color, depth or nothing, not '" + clear + "'");
    }
    cfg.Read("backgroundColor", backgroundColor);
    cfg.Read("cullingMask", cullingMask);
    std::vector<int> layers;
    if (cfg.Read("cullingLayers", layers)) {
        // The list replaces any cullingMask read above: layers 0 and 3 give 1 + 8 = 9. A layer out
        // of range is reported and skipped, and the others still count.
        cullingMask = 0;
        for (int l : layers) {
            if (l < 0 || l > 31) cfg.Error("cullingLayers: layer " + std::to_string(l) + " is not in 0..31");
            else cullingMask |= 1 << l;
        }
    }
    std::vector<float> cull;
    if (cfg.Read("layerCullDistances", cull)) {
        if (cull.size() > 32) cfg.Error("layerCullDistances: at most 32 entries");
        else SetLayerCullDistances(cull.data(), cull.size());
    }
    std::shared_ptr<Texture> target;
    if (Texture::Read(cfg, "targetTexture", target)) {
        auto rt = std::dynamic_pointer_cast<RenderTexture>(target);
        if (target && !rt) cfg.Error("targetTexture: '" + target->name() + "' is a picture, not a render texture");
        // A texture of the wrong kind leaves target_ null after the error, so the camera falls
        // back to the Screen's size.
        target_ = rt;
    }
    std::vector<float> r;
    if (cfg.Read("rect", r)) {
        if (r.size() != 4) cfg.Error("rect: expected [x, y, w, h]");
        else rect = {r[0], r[1], r[2], r[3]};
    }
    cfg.Read("targetOnly", targetOnly);
    // Read last, so that the other settings are in place when the switch takes effect.
    bool on = enabled();
    if (cfg.Read("enabled", on)) SetEnabled(on);
}

void Camera::OnEnable() { RenderRegistry::Add(RenderRegistry::cameras(), this); }
void Camera::OnDisable() { RenderRegistry::Remove(RenderRegistry::cameras(), this); }

void Camera::SetLayerCullDistances(const float* d, size_t count) {
    // Clearing first means that layers beyond a short list go back to 0, which CullDistanceOfLayer
    // reads as no limit of their own.
    layerCull_.fill(0.0f);
    for (size_t i = 0; i < count && i < 32; ++i) layerCull_[i] = d[i];
}

float Camera::CullDistanceOfLayer(int layer) const {
    if (layer < 0 || layer > 31) return farClipPlane;
    float d = layerCull_[static_cast<size_t>(layer)];
    // With a far plane of 1000, a layer distance of 250 gives 250, while 0 or 2000 gives 1000.
    return d > 0 ? std::min(d, farClipPlane) : farClipPlane;
}

int Camera::pixelWidth() const {
    int w = target_ ? target_->width() : Screen::width();
    // Half of a 1280 pixel window gives 640. The minimum of 1 keeps a tiny rect from giving a zero
    // size, which aspect and ScreenToWorldPoint divide by.
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(w) * rect.width)));
}

int Camera::pixelHeight() const {
    int h = target_ ? target_->height() : Screen::height();
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(h) * rect.height)));
}

float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    return Matrix4x4::View(t->position(), t->rotation());
}

Matrix4x4 Camera::ProjectionMatrix(float a) const {
    // Keeps the near plane above zero and the far plane beyond it, so that neither projection
    // divides by zero depth.
    float n = std::max(nearClipPlane, 1e-3f);
    float f = std::max(farClipPlane, n + 1e-2f);
    if (orthographic) {
        // orthographicSize is half the height: size 5 at aspect 2 shows 10 units up and 20 across.
        float h = orthographicSize;
        return Matrix4x4::Orthographic(-h * a, h * a, -h, h, n, f);
    }
    return Matrix4x4::Perspective(std::clamp(fieldOfView, 0.01f, 179.99f), a, n, f);
}

Matrix4x4 Camera::projectionMatrix() const { return ProjectionMatrix(aspect()); }

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Matrix4x4 view = worldToCameraMatrix();
    Vector3 v = view.MultiplyPoint3x4(world);
    Vector3 ndc = projectionMatrix().MultiplyPoint(v);
    // x and y run from 0 to 1 across the view, with 0.5 at its centre; z is the view-space value
    // from before the projection, not the depth in NDC.
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, v.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 vp = WorldToViewportPoint(world);
    int fullW = target_ ? target_->width() : Screen::width();
    int fullH = target_ ? target_->height() : Screen::height();
    return {rect.x * static_cast<float>(fullW) + vp.x * static_cast<float>(pixelWidth()),
            rect.y * static_cast<float>(fullH) + vp.y * static_cast<float>(pixelHeight()), vp.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    int fullW = target_ ? target_->width() : Screen::width();
    int fullH = target_ ? target_->height() : Screen::height();
    // Undoes the rect offset and scale to get -1 to 1 within the camera's own area: x = 960 in a
    // full 1280 pixel view gives 0.5.
    float nx = ((screen.x - rect.x * static_cast<float>(fullW)) / static_cast<float>(pixelWidth())) * 2 - 1;
    float ny = ((screen.y - rect.y * static_cast<float>(fullH)) / static_cast<float>(pixelHeight())) * 2 - 1;
    // Half the height of the view at depth screen.z. At a 60 degree field of view and depth 10 it
    // is about 5.77; an orthographic view has the same height at every depth.
    float halfH = orthographic ? orthographicSize : std::tan(fieldOfView * 0.5f * kDeg) * screen.z;
    Vector3 local{nx * halfH * aspect(), ny * halfH, screen.z};
    return transform()->position() + transform()->rotation() * local;
}

void Camera::ScreenPointToRay(const Vector2& screen, Vector3& origin, Vector3& direction) const {
    if (orthographic) {
        // Orthographic rays are parallel, so the screen point moves the origin and the direction
        // stays the camera's forward.
        origin = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
        direction = transform()->forward();
        return;
    }
    origin = transform()->position();
    // The depth of 1 just fixes a second point on the ray; any positive depth would give the same
    // direction.
    Vector3 p = ScreenToWorldPoint({screen.x, screen.y, 1.0f});
    direction = (p - origin).normalized();
    // The start is moved out by the near distance measured along the ray, not along the view axis.
    origin = origin + direction * nearClipPlane;
}

// A tagged camera wins wherever it stands in the registry, even if it draws into a texture.
// Failing that, the first registered one that draws to the window is taken, and null comes back
// when there is none.
Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : RenderRegistry::cameras()) {
        if (c->CompareTag("MainCamera") && !c->targetOnly) return c;
        if (!first && !c->target_ && !c->targetOnly) first = c;
    }
    return first;
}

void Camera::GetAllCameras(std::vector<Camera*>& out) {
    // Appends to out and sorts just the new part, leaving what the caller already had in place.
    // Depths 0, 1, 0 in creation order come out as first, third, second.
    size_t start = out.size();
    out.insert(out.end(), RenderRegistry::cameras().begin(), RenderRegistry::cameras().end());
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(), [](const Camera* a, const Camera* b) {
        return a->depth != b->depth ? a->depth < b->depth : a->order_ < b->order_;
    });
}

// Disabled cameras have left the registry in OnDisable and are not counted.
int Camera::allCamerasCount() { return static_cast<int>(RenderRegistry::cameras().size()); }

} // namespace furrow
