#pragma once
// The cockpit needle gauges: rev counter and speedometer (always km/h).
// A child of the vehicle root; the drivetrain is the parent's.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace furrow {

class Axles;
class Drivetrain;

class DashBoard : public Behaviour {
public:
    enum SpeedoMeterType { RigidBody = 0, Wheel = 1 };

    float tachoMeterNeedleAngle = 0;  // at 0 rpm
    float RPMFactor = 3.5714f;        // degrees per 10 rpm
    float speedoMeterNeedleAngle = 0; // at standstill
    float speedoMeterFactor = 1;      // degrees per km/h
    int speedoMeterType = RigidBody;
    Ref<GameObject> tachoMeterNeedleOnBoard, speedoMeterNeedleOnBoard;

    float actualtachoMeterNeedleAngle = 0;
    float actualspeedoMeterNeedleAngle = 0;
    float speedoMeterVelo = 0;  // km/h
    float absVelo = 0;          // m/s

    void Configure(Config& cfg) override;
    void Awake() override;
    void LateUpdate() override;

private:
    Ref<Drivetrain> drivetrain_;
    Ref<Axles> axles_;
};

} // namespace furrow
