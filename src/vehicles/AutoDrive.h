#pragma once
// Follows a field's path of points in a loop: every physics step it turns
// the vehicle toward the point it approaches and pushes it forward, capped at
// max_speed. The driver-input adapter is off meanwhile, so the engine does
// not drive.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include <vector>

namespace furrow {

class Rigidbody;
class Vehicle;

class AutoDrive : public Behaviour {
public:
    static constexpr float kReachDistance = 1.5f;
    static constexpr float kSearchDistance = 5000.0f;

    Ref<Vehicle> vehicle;
    Ref<Rigidbody> rigidbody;
    std::vector<Ref<Transform>> waypoints;
    int currentWaypoint = 0;
    bool driving = false;
    float max_speed = 5;  // metres per second
    float inputTorque = 0;
    float inputSteer = 0;  // degrees per physics step

    void Drive(bool on, Transform* w);
    static void GetAllChildren(Transform* t, std::vector<Ref<Transform>>& out);
    int GetNearestWaypoint() const;

    void Configure(Config& cfg) override;
    void Awake() override;
    void FixedUpdate() override;
};

} // namespace furrow
