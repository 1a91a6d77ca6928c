#pragma once
// The exterior view: an orbit around the active vehicle's look-at point.
// A one-finger drag in the HUD's camera-drag area turns it, a two-finger
// pinch there zooms it (so do the pad's right stick and the mouse wheel), a double tap anywhere puts it back behind the
// vehicle. The distance eases out a little with speed and in under braking;
// for one second after Init the view jumps to its targets instead of easing.
//
// Configured fields: "target", "distance", "distMinLimit", "distMaxLimit",
// "xSpeed", "ySpeed" (degrees per pixel of drag), "yMinLimit", "yMaxLimit",
// "orbitDamping", "distDamping", "initialAngle", "height_adjustment",
// "shakeAmount", "decreaseFactor".
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace furrow {

class Session;

class CamTouchExt : public Behaviour {
public:
    Ref<Transform> target;  // the point orbited
    Ref<Session> main;
    float distance = 10;                    // wanted orbit distance
    float distMinLimit = 5, distMaxLimit = 50;
    float xSpeed = 5, ySpeed = 2.5f;        // degrees per pixel of drag
    float yMinLimit = -20, yMaxLimit = 80;  // pitch limits, degrees
    float orbitDamping = 2, distDamping = 4;
    float x = 0, y = 0;  // yaw offset from the target's heading, pitch (degrees)
    float dist = 0;      // smoothed distance in use
    bool init_dist_set = false;      // the snap window after Init has closed
    float last_update_damping = 0;   // game time of the last Init
    float initialAngle = 0;
    float height_adjustment = 20;    // pitch the view starts at
    float shake = 0;                 // seconds of shaking left
    float shakeAmount = 0.2f;        // radius of the shake offset
    float decreaseFactor = 1;        // shake seconds removed per second
    bool trailer_attached = false;
    Ref<Transform> target_helper;    // turned to face the camera (a debugging aid)

    // Damping rates during the snap window and after it.
    static constexpr float kSnapDamping = 100;
    static constexpr float kSettledOrbitDamping = 2, kSettledDistDamping = 1;
    static constexpr float kSnapSeconds = 1;
    static constexpr float kPinchMetresPerPixel = 0.01f;
    static constexpr float kWheelMetresPerNotch = 1.0f;

    // Restarts the view on its target: behind the vehicle at the initial
    // pitch, jumping to its targets for the next second.
    void Init();
    // Behind the vehicle, at its pitch plus the initial pitch.
    void ResetPos();
    static float ClampAngle(float angle, float min, float max);
    // The distance the orbit eases to at this speed and brake input.
    float WantedDistance(float speedKmh, float brake) const;

    void Configure(Config& cfg) override;
    void Update() override;
    void LateUpdate() override;
};

} // namespace furrow
