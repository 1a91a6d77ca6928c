#pragma once
// The interior view: the driver's head in the cab. A one-finger drag in the
// HUD's camera-drag area looks around (up to 35 degrees to each side), a
// two-finger pinch there moves the head forward or back (kept under
// "interiorzoom"), a double tap anywhere looks ahead again. The head turns a
// little into a steer and leans back with speed.
//
// Configured fields: "target", "distance", "distDamping", "yMinLimit",
// "yMaxLimit".
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace furrow {

class Session;

class CamTouchInt : public Behaviour {
public:
    Ref<Transform> target;    // the driver's eye point
    Ref<Transform> t_helper;  // follows the eye point in its parent's space
    Ref<Session> main;
    float x = 0, y = 0;       // yaw and pitch offsets, degrees
    float distance = 0;       // base backward head offset along the cab's z
    float distDamping = 2;
    float dist = 0;           // smoothed head offset
    float yMinLimit = -25, yMaxLimit = 17;
    float steer_rot = 0;      // smoothed yaw into the steer, degrees
    float zoom = 0;           // forward head offset, metres

    static constexpr float kYawLimit = 35;
    static constexpr float kZoomMin = -0.05f, kZoomMax = 0.15f;
    static constexpr float kLookDegreesPerPixel = 0.05f;
    static constexpr float kZoomMetresPerPixel = 0.0005f;
    static constexpr float kZoomMetresPerNotch = 0.02f;
    static constexpr float kSteerDegrees = 5;

    // Puts the helper at the eye point, in the eye point's parent's space.
    void ResetTHelper();
    // The head offset the view eases to at this speed and brake input.
    float WantedDistance(float speedKmh, float brake) const;

    void Configure(Config& cfg) override;
    void Start() override;
    void LateUpdate() override;
};

} // namespace furrow
