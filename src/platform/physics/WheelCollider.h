#pragma once
#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace furrow {

class Collider;
class PhysicMaterial;
class Rigidbody;

// Grip of a tyre in one direction: the friction coefficient while it holds
// (extremumValue) and while it slides (asymptoteValue), both scaled by
// stiffness. The tyre lets go when the grip it needs passes what it has.
struct WheelFrictionCurve {
    float extremumValue = 1.0f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;
};

// Spring and damper of a suspension: force = spring x compression +
// damper x compression speed, pushing only.
struct JointSpring {
    float spring = 35000;
    float damper = 4500;
};

// How a ground surface treats tyres: grip scales both friction directions,
// rollingFriction is the rolling resistance coefficient, staticFriction
// scales the grip that holds a standing wheel.
struct WheelSurface {
    float grip = 1.0f;
    float rollingFriction = 0.018f;
    float staticFriction = 1.0f;
};

// What a wheel stands on.
struct WheelHit {
    Vector3 point{};
    Vector3 normal{};
    Vector3 forwardDir{};
    Vector3 sidewaysDir{};
    float force = 0;          // suspension force, newtons
    float forwardSlip = 0;    // (wheel surface speed - ground speed) / max(|ground speed|, 1)
    float sidewaysSlip = 0;   // sideways ground speed / max(|ground speed|, 1)
    Collider* collider = nullptr;
    WheelSurface surface{};
};

// A wheel of a body: a ray down from the wheel's mount finds the ground, a
// spring holds the body up, and the tyre pushes the body with the grip of the
// surface it stands on. The wheel belongs to the Rigidbody of its object or
// a parent. Wheels of a kinematic or sleeping body, and disabled wheels, do
// no work at all. A machine standing still falls asleep after two seconds at
// rest; it wakes when a wheel drives or a brake lets go, when what its wheels
// stand on moves, when something hits it or a hitch pulls it, and when it is
// put somewhere else.
class WheelCollider final : public Component {
public:
    WheelCollider();
    ~WheelCollider() override;

    // Mount point in the object's local frame; the wheel hangs below it
    // along the body's down direction by up to suspensionDistance.
    Vector3 center{};
    float radius = 0.5f;
    float suspensionDistance = 0.3f;
    JointSpring suspensionSpring{};
    float mass = 20.0f;             // of the wheel, for its spin inertia
    float wheelDampingRate = 0.25f; // spin lost to bearings, newton metres per radian per second
    // Spin inertia of what turns with the wheel besides itself (the engine
    // and gearbox through a closed clutch), kg m^2; set by the drivetrain.
    float driveInertia = 0;
    WheelFrictionCurve forwardFriction{};
    WheelFrictionCurve sidewaysFriction{};

    // Driving inputs, applied at every physics step.
    float steerAngle = 0;   // degrees, positive turns right
    float motorTorque = 0;  // newton metres, positive drives forward
    float brakeTorque = 0;  // newton metres, >= 0

    bool isGrounded() const { return grounded_; }
    // Spin in revolutions per minute, positive rolling forward.
    float rpm() const;
    float angularVelocity() const { return omega_; }  // radians per second
    // Wheel centre and rotation (steer and spin) for the wheel's model.
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;
    bool GetGroundHit(WheelHit& hit) const;
    // Current suspension compression in metres (0 = fully extended).
    float compression() const { return compression_; }
    Rigidbody* attachedRigidbody() const;

    // Content fields: center, radius, suspensionDistance, mass,
    // wheelDampingRate, spring, damper, forwardStiffness, sidewaysStiffness.
    void Configure(Config& c) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    WheelHit hit_{};
    float omega_ = 0;
    float spin_ = 0;          // accumulated spin angle, radians
    float compression_ = 0;
    float lastCompression_ = 0;
    bool grounded_ = false;
    int slot_ = -1;
};

} // namespace furrow
