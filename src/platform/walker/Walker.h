#pragma once
// The player on foot, seen through its eye point. A capsule (radius, height;
// the object's position is at its feet) that walks by two inputs each
// frame: `vertical` forward/back and `horizontal` strafe, each -1..1, at
// `speed` metres per second of game time. Look turns the body about the
// vertical axis and tilts the eye point within +-maxPitch degrees.
//
// Ground: a ray cast down from above the head (Physics::Raycast, triggers
// ignored, `groundMask`) finds the ground under the feet; the walker steps up
// ledges up to stepHeight, falls with gravity onto lower ground, and stops
// against anything higher: rays at knee height (ahead and 60 degrees to
// either side) keep it `radius` from walls, sliding along them. Where no
// ground is found it stands on the flat height `groundHeight`. The walker's own colliders, if any, belong on the
// Ignore Raycast layer (2), which the default mask leaves out.
//
// Scene file: { "type": "Walker", "speed": 2.5, "radius": 0.35, "height": 1.8,
//   "eyeHeight": 1.6, "stepHeight": 0.4, "maxPitch": 30, "groundHeight": 0,
//   "groundMask": -5, "target": "driver/Eye" }
// Without a configured target the child named "Eye" is used, or made at eyeHeight.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace furrow {

class Walker : public Behaviour {
public:
    float vertical = 0;
    float horizontal = 0;
    Ref<Transform> target;  // the eye point
    float speed = 2.5f;
    float radius = 0.35f;
    float height = 1.8f;
    float eyeHeight = 1.6f;
    float stepHeight = 0.4f;
    float maxPitch = 30;
    float groundHeight = 0;
    int groundMask = ~(1 << 2);

    // Turns the body about the vertical axis by yaw degrees (positive to the
    // right) and tilts the eye point by pitch degrees (its x angle: positive
    // looks down), the tilt kept within +-maxPitch.
    void Look(float yawDegrees, float pitchDegrees);
    float pitch() const { return pitch_; }
    bool grounded() const { return grounded_; }
    Vector3 eyePosition() const;

    // One step of walking over dt seconds (Update does it with the frame time).
    void Step(float dt);

    void Configure(Config& cfg) override;
    void Awake() override;
    void Update() override;

private:
    // Height of the ground under the feet (ray cast down from above the
    // head), or groundHeight where the ray finds nothing.
    float GroundAt(const Vector3& feet) const;
    float pitch_ = 0;
    float fallSpeed_ = 0;
    bool grounded_ = true;
};

} // namespace furrow
