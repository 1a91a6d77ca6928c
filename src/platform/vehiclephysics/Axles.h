#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include <vector>

namespace furrow {

class WheelCollider;

// One axle: a left and a right wheel and what the car controller does with
// them. Steering turns both wheels by steering input x maxSteeringAngle.
struct Axle {
    Ref<WheelCollider> leftWheel;
    Ref<WheelCollider> rightWheel;
    float maxSteeringAngle = 0;          // degrees
    bool powered = false;                // the drivetrain drives these wheels
    float brakeFrictionTorque = 1500;    // newton metres per wheel at full brake
    float handbrakeFrictionTorque = 0;   // newton metres per wheel with the handbrake on
    // Suspension travel of the axle's wheels; written to them when the axle
    // set starts (0 leaves the wheels' own). SetSuspensionTravel changes both.
    float suspensionTravel = 0;

    void SetSuspensionTravel(float travel);
};

// The axles of a vehicle: front, rear and any further axles, and the list of
// all their wheels (front left, front right, rear left, rear right, then the
// others in order).
class Axles final : public Component {
public:
    Axle frontAxle{};
    Axle rearAxle{};
    std::vector<Axle> otherAxles;
    std::vector<Ref<WheelCollider>> allWheels;

    // Rebuilds allWheels after axles were set up in code.
    void Refresh();
    // Calls f(axle) for every axle, front first.
    template <typename F> void ForEachAxle(F&& f) {
        f(frontAxle);
        f(rearAxle);
        for (Axle& a : otherAxles) f(a);
    }

    // Content fields: frontLeftWheel, frontRightWheel, rearLeftWheel,
    // rearRightWheel (object paths of wheel colliders), frontMaxSteeringAngle,
    // rearMaxSteeringAngle, frontPowered, rearPowered, frontBrakeTorque,
    // rearBrakeTorque, frontHandbrakeTorque, rearHandbrakeTorque,
    // frontSuspensionTravel, rearSuspensionTravel.
    void Configure(Config& c) override;
    void Awake() override;
};

} // namespace furrow
