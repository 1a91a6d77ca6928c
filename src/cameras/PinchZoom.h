#pragma once
// A two-finger zoom for the camera on this object: closing the fingers
// widens the view (a larger orthographic size or field of view), spreading
// them narrows it.
//
// Configured fields: "perspectiveZoomSpeed", "orthoZoomSpeed".
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace furrow {

class Camera;

class PinchZoom : public Behaviour {
public:
    Ref<Camera> camera;  // found once before the first frame
    float perspectiveZoomSpeed = 0.5f;
    float orthoZoomSpeed = 0.5f;

    static constexpr float kMinOrthoSize = 0.1f;
    static constexpr float kMinFov = 0.1f, kMaxFov = 179.9f;
    static float ClampFieldOfView(float fov);

    void Configure(Config& cfg) override;
    void Start() override;
    void Update() override;
};

} // namespace furrow
