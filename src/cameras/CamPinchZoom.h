#pragma once
// Pans and zooms the pause menu's map camera while the game is paused. A
// one-finger drag sets the map gliding (the drags add up while the finger
// stays down; lifting it stops the glide); two fingers zoom. The camera stays
// at height 1050 inside the map's bounds.
//
// Configured fields: "cam" (else the camera on this object),
// "perspectiveZoomSpeed", "orthoZoomSpeed".
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace furrow {

class Camera;

class CamPinchZoom : public Behaviour {
public:
    Ref<Camera> cam;
    float perspectiveZoomSpeed = 0.5f;
    float orthoZoomSpeed = 0.5f;
    float xSpeed = 5, ySpeed = 2.5f;  // pan metres per unit of glide, set from the zoom each frame
    float x = 0, y = 0;               // glide velocity

    static constexpr float kHeight = 1050;
    static constexpr float kMinX = -13000, kMaxX = 12000, kMinZ = -11500, kMaxZ = 10000;
    static constexpr float kMinOrthoSize = 500, kMaxOrthoSize = 11000;
    static constexpr float kCloseOrthoSize = 2000;  // below it the map pans slowly
    static constexpr float kSlowPan = 0.5f, kFastPan = 35.25f;
    static constexpr float kStickPan = 0.5f;  // pan per degree of stick, in units of the pan speed

    void Configure(Config& cfg) override;
    void Awake() override;
    void LateUpdate() override;
};

} // namespace furrow
