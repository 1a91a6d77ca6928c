#pragma once
// Follows a field's path of points in a loop, driving the vehicle through
// its own steering wheel and pedals as a careful driver would: it steers for
// a point a few metres ahead on the path (the nearer the slower), slows for
// the headland turns, holds at most max_speed and never turns the body by
// hand. The driver-input adapter asks it for the pedals and the wheel while
// it drives (Inputs); the player's own inputs wait meanwhile.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include <vector>

namespace furrow {

class Rigidbody;
class Vehicle;

class AutoDrive : public Behaviour {
public:
    static constexpr float kReachDistance = 1.5f;
    static constexpr float kSearchDistance = 5000.0f;
    // Sideways acceleration (m/s^2) the vehicle allows itself in a turn.
    static constexpr float kTurnAcceleration = 1.2f;

    Ref<Vehicle> vehicle;
    Ref<Rigidbody> rigidbody;
    std::vector<Ref<Transform>> waypoints;
    int currentWaypoint = 0;
    bool driving = false;
    float max_speed = 5;  // metres per second
    float inputTorque = 0;  // the gas pedal it holds, 0..1
    float inputSteer = 0;   // the steering it holds, -1 left .. +1 right

    void Drive(bool on, Transform* w);
    static void GetAllChildren(Transform* t, std::vector<Ref<Transform>>& out);
    int GetNearestWaypoint() const;

    // The pedals and the steering for this frame (moves on along the path).
    // With no valid point the inputs keep their last values, initially none.
    void Inputs(float& gas, float& brake, float& steer);
    // The point it steers for, in the world (for gauges and tests).
    const Vector3& aimPoint() const { return aim_; }
    // Since the last start: the lowest the vehicle or its implement leaned
    // (the world-up part of its up axis, 1 upright) and the fastest it went.
    float lowestUp() const { return lowestUp_; }
    float topSpeed() const { return topSpeed_; }

    void Configure(Config& cfg) override;
    void Awake() override;
    void FixedUpdate() override;

private:
    Vector3 Reference() const;
    float brake_ = 0;
    Vector3 aim_{};
    float lowestUp_ = 1;
    float topSpeed_ = 0;
};

} // namespace furrow
