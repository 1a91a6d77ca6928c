#pragma once
#include "platform/core/Component.h"
#include <span>
#include <vector>

namespace furrow {

class WheelCollider;

// Engine, clutch and gearbox of a vehicle. Gear index 0 is reverse, 1
// neutral, 2 the first forward gear and each higher index the next one. The
// engine's full-throttle torque curve is built from maxTorque (at
// maxTorqueRPM) and maxPower (at maxPowerRPM) and falls to nothing at maxRPM.
// The car controller steps it every physics step.
class Drivetrain final : public Component {
public:
    // Gearbox.
    std::vector<float> gearRatios{-3.5f, 0.0f, 3.5f, 2.2f, 1.5f, 1.1f, 0.9f};
    float finalDriveRatio = 3.5f;
    float shiftTime = 0.3f;       // seconds with the clutch open while a gear goes in
    bool automatic = true;        // shift forward gears by engine speed
    bool autoClutch = true;       // clutch works itself (pulling away, shifting, stopping)
    bool canStall = false;        // the engine stops when dragged below stallRPM
    float shiftUpRPM = 0;         // automatic up-shift speed; 0 = 92 % of maxRPM
    float shiftDownRPM = 0;       // automatic down-shift speed; 0 = from the ratios

    // Engine.
    float maxPower = 100;         // kilowatts
    float maxPowerRPM = 5000;
    float maxTorque = 250;        // newton metres
    float maxTorqueRPM = 3500;
    float initialMaxPower = -1;   // the values the vehicle was built with: read from
    float initialMaxTorque = -1;  // its content, else those of its first step
    float minRPM = 800;           // idle
    float maxRPM = 6500;
    float stallRPM = 0;           // 0 = half of minRPM
    float engineInertia = 0.25f;  // kg m^2
    float engineFriction = 0.15f; // share of maxTorque that a closed throttle brakes with at maxRPM
    float clutchMaxTorque = 0;    // 0 = twice maxTorque
    float launchRPM = 0;          // engine speed a slipping automatic clutch holds at full
                                  // throttle; 0 = midway from idle to maxTorqueRPM
    float starterTorque = 0;      // 0 = half of maxTorque
    float efficiency = 0.9f;

    int gear() const { return gear_; }
    int gearCount() const { return static_cast<int>(gearRatios.size()); }
    bool shifting() const { return shiftTimer_ > 0; }
    // The gear going in while shifting, else the gear in.
    int nextGear() const { return shifting() ? pendingGear_ : gear_; }
    // Puts a gear in (over shiftTime; out-of-range gears are ignored).
    void Shift(int gear);
    // Puts the gear in at once, without a shift pause.
    void SetGearImmediate(int gear);

    float rpm() const;
    bool engineRunning() const { return running_; }
    bool starterEngaged() const { return starter_; }
    // A start request turns the starter until the engine runs or the request ends.
    void SetStarter(bool on) { starterRequest_ = on; }
    void StopEngine();
    void StartEngineImmediate();
    // 0 open (pedal down) .. 1 closed, as last computed.
    float clutchEngagement() const { return clutch_; }
    // Clutch pedal, 1 = pressed (open). Used when autoClutch is off; with
    // autoClutch on it can only open the clutch further.
    float clutchPedal = 0;

    // Speed of the vehicle along its forward axis (metres per second,
    // negative backwards) and its size.
    float forwardSpeed() const { return forwardSpeed_; }
    float roadSpeed() const { return forwardSpeed_ < 0 ? -forwardSpeed_ : forwardSpeed_; }

    // Full-throttle engine torque at an engine speed.
    float MaxTorqueAt(float rpm) const;
    // Ratio from engine to wheels in the current gear (0 in neutral).
    float totalRatio() const;
    // Torque the engine gave the driven wheels in the last step (sum).
    float wheelTorque() const { return wheelTorque_; }

    // One physics step: throttle 0..1, the driven wheels, and the vehicle's
    // forward speed. Writes motorTorque of the driven wheels.
    void Step(float dt, float throttle, std::span<WheelCollider* const> driven, float forwardSpeed);

    // Content fields: gearRatios, finalDriveRatio, shiftTime, automatic,
    // autoClutch, canStall, shiftUpRPM, shiftDownRPM, maxPower, maxPowerRPM,
    // maxTorque, maxTorqueRPM, initialMaxPower, initialMaxTorque, minRPM,
    // maxRPM, stallRPM, engineInertia, engineFriction, clutchMaxTorque,
    // launchRPM, starterTorque, efficiency, gear (the gear it starts in).
    void Configure(Config& c) override;
    void Awake() override;

private:
    void AutoShift(float drivelineRPM, bool clutchClosed);
    float omega_ = 0;          // engine, radians per second
    float clutch_ = 1;
    float forwardSpeed_ = 0;
    float wheelTorque_ = 0;
    float shiftTimer_ = 0;
    float shiftCooldown_ = 0;
    int gear_ = 1;
    int pendingGear_ = 1;
    bool running_ = true;
    bool starter_ = false;
    bool starterRequest_ = false;
    bool idleSet_ = false;
    bool locked_ = false;      // the clutch holds engine and wheels together
};

} // namespace furrow
