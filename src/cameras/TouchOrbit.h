#pragma once
// A stand-alone orbit camera around a fixed target (a showroom or menu
// camera). A one-finger drag in the camera-drag area turns it; it stands
// closer (8 m) on one side of the target and farther (15 m) on the other,
// and for its first second it takes its rotation at once before easing.
//
// Configured fields: "target", "xSpeed", "ySpeed" (degrees per pixel of
// drag), "yMinLimit", "yMaxLimit".
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace furrow {

class TouchOrbit : public Behaviour {
public:
    Ref<Transform> target;
    float xSpeed = 120, ySpeed = 120;
    float yMinLimit = -20, yMaxLimit = 80;
    float distance = 0;  // wanted distance, from the yaw each frame
    float x = 0, y = 0;  // yaw and pitch, degrees
    float dist = 0;      // smoothed distance
    bool smooth = false;
    float smooth_late_update = 0;

    static constexpr float kStartYaw = -47.5f, kStartPitch = 6.5f;
    static constexpr float kNearDistance = 8, kFarDistance = 15;
    // The near side: yaws strictly between these two.
    static constexpr float kNearFrom = -220, kNearTo = 30;

    // The distance for a yaw. The yaw itself keeps counting whole turns; the
    // side is judged on the heading it points to, so a full turn of the
    // finger comes back to the same distance.
    static float DistanceForYaw(float yaw);

    void Configure(Config& cfg) override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
};

} // namespace furrow
