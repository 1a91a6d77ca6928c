#pragma once
// The steering wheel in the cab: turns about its own axis (local y) with
// the vehicle's steering as the car controller smooths it, `turns` full
// turns from lock to lock. Its vehicle is the car controller above it.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"

namespace furrow {

class CarController;

class CabSteeringWheel : public Behaviour {
public:
    float turns = 3;  // lock to lock

    // The wheel's angle about its axis for a steering input (-1 full left
    // .. +1 full right), degrees: clockwise, seen by the driver, to the right.
    float AngleFor(float steering) const;
    // The angle it was last turned to (it turns only while the cab is shown).
    float angle() const { return angle_; }

    void Configure(Config& cfg) override;
    void Awake() override;
    void LateUpdate() override;

private:
    Ref<CarController> car_;
    Quaternion rest_ = Quaternion::identity();
    float angle_ = 0;
};

} // namespace furrow
