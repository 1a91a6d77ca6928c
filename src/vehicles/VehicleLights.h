#pragma once
// The lamps of a vehicle and of the implement it tows: headlight phases and
// the projector, brake and reversing lights, turn signals with their
// self-cancel after a turn, and the hazard lights. The light state is the
// vehicle's own (`headlight_phase`, `leftBlinkers`, `hazards`, ...); the
// implement's lamps are left alone when it is a harvest header.
#include "platform/core/Ref.h"
#include <vector>

namespace furrow {

class Implement;
class Vehicle;
class VehicleLight;

class VehicleLights {
public:
    explicit VehicleLights(Vehicle& v) : v_(v) {}

    // ---- The vehicle's light operations ----
    void Blinkers(int dir, bool b);
    void TurnSignals(int dir);
    void Hazards();
    void HazardLights(bool on);
    void Headlights(int phase);
    int HeadlightSwitch();
    void Blitz(bool on);
    void RearLights(bool on);
    void StopLights(bool on);

    // ---- Steps of the vehicle's frame ----
    // Brake lights follow the brake input (a press also ends cruise control).
    void FollowBrake();
    // Reversing lights follow the reverse gear.
    void FollowReverseGear();
    // The blink cycle, and the self-cancel noticed after a turn.
    void UpdateIndicators();
    // The turn signal goes off 0.8 s after the turn was noticed.
    void CancelAfterTurn();

private:
    static void SetLights(const std::vector<Ref<VehicleLight>>& lights, bool on);
    void SetImplementLight(const Ref<VehicleLight> Implement::*light, bool on);
    void SetProjector(bool on, float pitch, float farClip);

    Vehicle& v_;
};

} // namespace furrow
