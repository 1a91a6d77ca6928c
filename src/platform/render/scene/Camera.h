#pragma once
// A view of the scene. Enabled cameras draw every frame in order of depth
// (lower first); a camera with a target texture draws into it (mirrors, the
// minimap), the others draw into the window inside their viewport rect.
//
// Configured fields:
//   "fieldOfView"        vertical, degrees [60]
//   "nearClipPlane"      [0.3]
//   "farClipPlane"       [1000]
//   "orthographic"       bool [false]
//   "orthographicSize"   half the view height in metres [5]
//   "depth"              draw order [0]
//   "clearFlags"         "skybox" (sky colour of the hour), "color"
//                        (backgroundColor), "depth" (keep the picture, clear
//                        depth), "nothing" ["skybox"]
//   "backgroundColor"    [dark blue-grey]
//   "cullingMask"        bit mask of the layers drawn [-1: all]
//   "cullingLayers"      the same as a list of layer numbers (overrides cullingMask)
//   "layerCullDistances" up to 32 floats: beyond that distance an object of the
//                        layer is not drawn; 0 uses farClipPlane [all 0]
//   "targetTexture"      render texture resource path ("RenderTextures/minimap") [none]
//   "rect"               viewport [x, y, w, h] in 0..1 of the target [0, 0, 1, 1]
//   "targetOnly"         bool: the camera only ever draws into its target
//                        texture (a mirror); without one it draws nothing,
//                        never into the window [false]
//   "enabled"            bool [true]
// The camera tagged "MainCamera" (else the first enabled camera drawing into
// the window) is Camera::main().
#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include <array>
#include <memory>
#include <vector>

namespace furrow {

class RenderTexture;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

struct ViewportRect {
    float x = 0, y = 0, width = 1, height = 1;
};

class Camera final : public Component {
public:
    Camera();
    ~Camera() override;

    void Configure(Config& cfg) override;
    void OnEnable() override;
    void OnDisable() override;

    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;
    float depth = 0.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    int cullingMask = -1;
    ViewportRect rect;
    bool targetOnly = false;
    // Whether the camera draws this frame when enabled: a target-only camera
    // without its target does not.
    bool draws() const { return !targetOnly || target_ != nullptr; }

    // 32 entries, one per layer; 0 means the far clip plane.
    const std::array<float, 32>& layerCullDistances() const { return layerCull_; }
    void SetLayerCullDistances(const std::array<float, 32>& d) { layerCull_ = d; }
    void SetLayerCullDistances(const float* d, size_t count);
    // The distance beyond which an object on this layer is not drawn.
    float CullDistanceOfLayer(int layer) const;
    bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask & (1 << layer)) != 0; }

    const std::shared_ptr<RenderTexture>& targetTexture() const { return target_; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> t) { target_ = std::move(t); }

    // Size in pixels of what the camera draws into: its target texture or the
    // screen, times the viewport rect.
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;  // for the current aspect
    Matrix4x4 ProjectionMatrix(float aspect) const;

    // Screen points in pixels, origin bottom left, z = distance along the view.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // Viewport points: 0..1 across the camera's rect.
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    // A ray from the camera through a screen point.
    void ScreenPointToRay(const Vector2& screen, Vector3& origin, Vector3& direction) const;

    // The main camera (see above), or null.
    static Camera* main();
    // Enabled cameras in draw order (depth, then creation).
    static void GetAllCameras(std::vector<Camera*>& out);
    static int allCamerasCount();

    int registryIndex = -1;
    uint64_t creationOrder() const { return order_; }

private:
    std::array<float, 32> layerCull_{};
    std::shared_ptr<RenderTexture> target_;
    uint64_t order_ = 0;
};

} // namespace furrow
