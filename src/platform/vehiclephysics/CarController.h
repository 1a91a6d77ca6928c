#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace furrow {

class Axles;
class Drivetrain;
class Rigidbody;
class WheelCollider;

// Drives a vehicle from seven inputs that a subclass supplies through the
// per-frame input query GetInput: throttle, brake, steering, handbrake,
// clutch, start-engine and target gear. Steering, throttle and brake follow
// their inputs over the response times (moving away from rest) and release
// times (returning to rest); 0 means at once. Every physics step it steps
// the drivetrain (on the same object), steers the steered axles, powers the
// driven ones and brakes. Switched off, it lets go of every wheel.
//
// Subclasses keep Awake, Start and the other callbacks for themselves; the
// controller finds its parts on first use.
class CarController : public Behaviour {
public:
    float steerResponseTime = 0;
    float steerReleaseTime = 0;
    float throttleResponseTime = 0;
    float throttleReleaseTime = 0;
    float brakeResponseTime = 0;
    float brakeReleaseTime = 0;
    // The clutch pedal goes down at once and comes up over this time (s):
    // letting it go feeds the drive in.
    float clutchReleaseTime = 0;
    // Road feel: at speed the steering turns the wheels no further than a
    // turn with this sideways acceleration (m/s^2) needs, so full lock at
    // top speed is a firm curve, not a roll-over; slow, the full lock stays.
    // 0: no limit.
    float corneringLimit = 0;

    // How far the wheels may turn at a forward speed (m/s), as a share of
    // full lock (1 below the speed at which the limit starts to bite).
    float SteeringShare(float speed) const;

    // The smoothed values in force.
    float steering() const { return steering_; }
    float throttle() const { return throttle_; }
    float brake() const { return brake_; }
    float handbrake() const { return handbrake_; }
    float clutch() const { return clutchInput_; }

    Drivetrain* drivetrain() const;
    Axles* axles() const;
    Rigidbody* body() const;

    void Update() final;
    void FixedUpdate() final;
    void OnDisable() override;

    // Content fields: the six response and release times, clutchReleaseTime,
    // corneringLimit.
    void Configure(Config& c) override;

protected:
    // The input query, once per frame. The defaults are no input and the
    // current gear. targetGear different from the current gear asks the
    // drivetrain to shift (when no shift is under way).
    virtual void GetInput(float& throttleInput, float& brakeInput, float& steerInput, float& handbrakeInput,
                          float& clutchInput, bool& startEngineInput, int& targetGear);

private:
    void Bind() const;
    void ReleaseWheels();
    mutable Ref<Drivetrain> drivetrain_;
    mutable Ref<Axles> axles_;
    mutable Ref<Rigidbody> body_;
    mutable bool bound_ = false;
    float steering_ = 0, throttle_ = 0, brake_ = 0, handbrake_ = 0, clutchInput_ = 0;
    float steerTarget_ = 0, throttleTarget_ = 0, brakeTarget_ = 0;
    WheelCollider* driven_[16] = {};
    int drivenCount_ = 0;
    mutable float wheelbase_ = -1;  // between the front and rear axles, found on first use
};

} // namespace furrow
