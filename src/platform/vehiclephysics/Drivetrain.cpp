#include "platform/vehiclephysics/Drivetrain.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/math/Mathf.h"
#include "platform/physics/WheelCollider.h"
#include <algorithm>
#include <cmath>

namespace furrow {

FURROW_COMPONENT(Drivetrain)

namespace {
constexpr float kRpmToRad = 2.0f * Mathf::PI / 60.0f;
// Seconds in which a slipping automatic clutch brings the engine back to its
// launch speed.
constexpr float kLaunchHold = 0.15f;
}

void Drivetrain::Awake() {
    if (!idleSet_) {
        omega_ = running_ ? minRPM * kRpmToRad : 0;
        idleSet_ = true;
    }
    if (gear_ < 0 || gear_ >= gearCount()) gear_ = gearCount() > 1 ? 1 : 0;
    pendingGear_ = gear_;
}

float Drivetrain::rpm() const { return omega_ / kRpmToRad; }

void Drivetrain::Shift(int gear) {
    if (gear < 0 || gear >= gearCount()) return;
    if (shifting() ? gear == pendingGear_ : gear == gear_) return;
    pendingGear_ = gear;
    shiftTimer_ = std::max(shiftTime, 0.0f);
    if (shiftTimer_ <= 0) gear_ = gear;
}

void Drivetrain::SetGearImmediate(int gear) {
    if (gear < 0 || gear >= gearCount()) return;
    gear_ = pendingGear_ = gear;
    shiftTimer_ = 0;
}

void Drivetrain::StopEngine() {
    running_ = false;
    starter_ = false;
}

void Drivetrain::StartEngineImmediate() {
    running_ = true;
    omega_ = std::max(omega_, minRPM * kRpmToRad);
    idleSet_ = true;
}

float Drivetrain::totalRatio() const {
    if (gear_ < 0 || gear_ >= gearCount()) return 0;
    return gearRatios[static_cast<size_t>(gear_)] * finalDriveRatio;
}

// Rises from idle to the torque peak, falls to the torque that gives the
// power peak, then fades to nothing at the rev limit.
float Drivetrain::MaxTorqueAt(float r) const {
    if (r < 0 || r >= maxRPM) return 0;
    float peak = std::max(maxTorque, 0.0f);
    float atPower = maxPowerRPM > 0 ? std::min(peak, maxPower * 1000.0f / (maxPowerRPM * kRpmToRad)) : peak;
    if (r < minRPM) return peak * (0.5f + 0.25f * r / std::max(minRPM, 1.0f));
    if (r < maxTorqueRPM) return Mathf::LerpUnclamped(0.75f * peak, peak, Mathf::InverseLerp(minRPM, maxTorqueRPM, r));
    if (r < maxPowerRPM) return Mathf::LerpUnclamped(peak, atPower, Mathf::InverseLerp(maxTorqueRPM, maxPowerRPM, r));
    float x = Mathf::InverseLerp(std::max(maxPowerRPM, maxTorqueRPM), maxRPM, r);
    float x2 = x * x;
    return atPower * (1 - x2 * x2);
}

void Drivetrain::AutoShift(float lineRPM, bool clutchClosed) {
    float up = shiftUpRPM > 0 ? shiftUpRPM : 0.92f * maxRPM;
    if (clutchClosed && lineRPM > up && gear_ + 1 < gearCount()) {
        Shift(gear_ + 1);
        return;
    }
    if (gear_ <= 2) return;
    float here = gearRatios[static_cast<size_t>(gear_)], below = gearRatios[static_cast<size_t>(gear_ - 1)];
    float down = shiftDownRPM > 0 ? shiftDownRPM
                                  : std::max(minRPM * 1.3f, below != 0 ? up * 0.75f * here / below : 0.0f);
    if (lineRPM < down) Shift(gear_ - 1);
}

void Drivetrain::Step(float dt, float throttle, std::span<WheelCollider* const> driven, float forwardSpeed) {
    forwardSpeed_ = forwardSpeed;
    if (initialMaxPower < 0) initialMaxPower = maxPower;
    if (initialMaxTorque < 0) initialMaxTorque = maxTorque;
    if (!(dt > 0)) return;
    if (!idleSet_) Awake();
    const float idle = minRPM * kRpmToRad;
    const float limit = maxRPM * kRpmToRad;
    const float stall = (stallRPM > 0 ? stallRPM : 0.5f * minRPM) * kRpmToRad;
    const float inertia = std::max(engineInertia, 0.01f);

    if (shiftTimer_ > 0) {
        shiftTimer_ -= dt;
        if (shiftTimer_ <= 0) {
            shiftTimer_ = 0;
            gear_ = pendingGear_;
            shiftCooldown_ = 1.0f;
        }
    }
    if (shiftCooldown_ > 0) shiftCooldown_ -= dt;

    // Speed of the driveline at the engine side of the clutch.
    float ratio = shifting() ? 0.0f : totalRatio();
    float wheelOmega = 0;
    for (WheelCollider* w : driven) wheelOmega += w->angularVelocity();
    if (!driven.empty()) wheelOmega /= static_cast<float>(driven.size());
    float line = wheelOmega * ratio;

    // Engine torque: throttle (with the idle governor holding idle), engine
    // braking on a closed throttle, the starter while the engine is off.
    const float pedalThrottle = shifting() ? 0.0f : Mathf::Clamp01(throttle);
    float thr = pedalThrottle;
    float friction = std::max(maxTorque, 0.0f) * (0.02f + std::max(engineFriction, 0.0f) * omega_ / std::max(limit, 1.0f));
    float torque;
    if (running_) {
        starter_ = false;
        if (omega_ < idle) thr = std::max(thr, Mathf::Clamp01((idle - omega_) / (0.1f * idle)));
        if (omega_ >= limit) thr = 0;
        torque = thr * MaxTorqueAt(rpm()) - (1 - thr) * friction;
    } else {
        starter_ = starterRequest_;
        torque = -friction + (starter_ ? (starterTorque > 0 ? starterTorque : 0.5f * maxTorque) : 0.0f);
    }

    // Clutch: 1 closed. The automatic one closes once the driveline has come
    // up to the engine's speed and stays closed while it turns the engine at
    // idle or faster. Slower than that (pulling away, stopping) it slips: it passes the engine's torque less what the engine
    // needs to stay at its launch speed, so a loaded vehicle pulls away with
    // the engine held there instead of being dragged down to stalling, and a
    // stopping one lets the engine idle. Without throttle it stays open.
    const float maxCapacity = clutchMaxTorque > 0 ? clutchMaxTorque : 2.0f * std::max(maxTorque, 1.0f);
    float capacity = 0;
    bool launching = false;
    if (ratio != 0 && !driven.empty()) {
        float pedal = 1.0f - Mathf::Clamp01(clutchPedal);
        if (autoClutch) {
            float slip = 0;
            float lineSpeed = std::fabs(line);
            if (lineSpeed >= idle && (locked_ || lineSpeed >= 0.98f * omega_)) {
                slip = maxCapacity;
            } else if (running_ && pedalThrottle > 0.01f) {
                float launch = (launchRPM > 0 ? launchRPM : 0.5f * (minRPM + maxTorqueRPM)) * kRpmToRad;
                float target = idle + (std::max(launch, idle) - idle) * pedalThrottle;
                slip = std::clamp(torque + inertia * (omega_ - target) / kLaunchHold, 0.0f, maxCapacity);
                launching = true;
            }
            capacity = std::min(slip, pedal * maxCapacity);
        } else {
            capacity = pedal * maxCapacity;
        }
    }
    float c = capacity / maxCapacity;
    clutch_ = c;

    // Through the clutch. Closed and able to carry the engine's torque, it
    // holds engine and wheels together: the engine's inertia then turns with
    // the driven wheels and its torque goes straight to them. Otherwise it
    // passes the torque that brings the two sides to one speed within the
    // step, as far as its capacity allows (slipping beyond).
    float through = 0;
    bool closed = c >= 0.999f;
    if (locked_ && closed && std::fabs(torque) <= capacity) {
        through = torque;
        omega_ = line;
    } else if (capacity > 0) {
        float wheelInertia = 0;
        for (WheelCollider* w : driven) wheelInertia += 0.5f * w->mass * w->radius * w->radius;
        float invSum = 1.0f / inertia + ratio * ratio / std::max(wheelInertia, 1e-3f);
        float sync = ((omega_ - line) / dt + torque / inertia) / invSum;
        // Pulling away, the automatic clutch passes all it was set to: the
        // driven wheels stand on the ground and barely speed up in a step, so
        // the sides meet only when that would carry the engine past the
        // driveline's speed. Otherwise the clutch passes what brings the two
        // sides to one speed, as far as it can.
        float full = omega_ >= line ? capacity : -capacity;
        float after = omega_ + (torque - full) / inertia * dt;
        bool meet = !launching || (omega_ - line) * (after - line) <= 0;
        through = meet ? std::clamp(sync, -capacity, capacity) : full;
        omega_ += (torque - through) / inertia * dt;
        locked_ = closed && meet && std::fabs(sync) <= capacity;
    } else {
        omega_ += torque / inertia * dt;
        locked_ = false;
    }
    if (!closed || capacity <= 0) locked_ = false;
    if (omega_ < 0) omega_ = 0;

    if (running_) {
        if (omega_ < stall) {
            if (canStall) running_ = false;
            else omega_ = stall;
        }
    } else if (starter_ && omega_ >= 0.6f * idle) {
        running_ = true;  // the engine catches
    }

    wheelTorque_ = through * ratio * efficiency;
    float share = driven.empty() ? 0.0f : 1.0f / static_cast<float>(driven.size());
    for (WheelCollider* w : driven) {
        w->motorTorque = wheelTorque_ * share;
        w->driveInertia = locked_ ? inertia * ratio * ratio * share : 0.0f;
    }

    if (automatic && !shifting() && gear_ >= 2 && shiftCooldown_ <= 0)
        AutoShift(std::fabs(line) / kRpmToRad, c > 0.99f);
}

void Drivetrain::Configure(Config& c) {
    c.Read("gearRatios", gearRatios);
    c.Read("finalDriveRatio", finalDriveRatio);
    c.Read("shiftTime", shiftTime);
    c.Read("automatic", automatic);
    c.Read("autoClutch", autoClutch);
    c.Read("canStall", canStall);
    c.Read("shiftUpRPM", shiftUpRPM);
    c.Read("shiftDownRPM", shiftDownRPM);
    c.Read("maxPower", maxPower);
    c.Read("maxPowerRPM", maxPowerRPM);
    c.Read("maxTorque", maxTorque);
    c.Read("maxTorqueRPM", maxTorqueRPM);
    c.Read("initialMaxPower", initialMaxPower);
    c.Read("initialMaxTorque", initialMaxTorque);
    c.Read("minRPM", minRPM);
    c.Read("maxRPM", maxRPM);
    c.Read("stallRPM", stallRPM);
    c.Read("engineInertia", engineInertia);
    c.Read("engineFriction", engineFriction);
    c.Read("clutchMaxTorque", clutchMaxTorque);
    c.Read("launchRPM", launchRPM);
    c.Read("starterTorque", starterTorque);
    c.Read("efficiency", efficiency);
    if (gearRatios.size() < 3) c.Error("gearRatios: need reverse, neutral and at least one forward gear");
    // A vehicle from content is built with these.
    if (initialMaxPower < 0) initialMaxPower = maxPower;
    if (initialMaxTorque < 0) initialMaxTorque = maxTorque;
    int g = gear_;
    if (c.Read("gear", g)) {
        if (g < 0 || g >= gearCount()) c.Error("gear: out of range");
        else gear_ = pendingGear_ = g;
    }
}

} // namespace furrow
