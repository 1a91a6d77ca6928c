#pragma once
// The driver-input adapter of a vehicle. It answers the car controller's
// per-frame input query with what the game writes into it (pedals, steering
// buttons, the on-screen wheel, device tilt, keys), passes gear requests to
// the gearbox once, and turns the road speed into the speeds the game reads:
// km/h, mph, and the player's display unit.
//
// Steering modes ("drivingmode"): 0 tilt, 1 buttons, 2 on-screen wheel,
// 3 real (tilt, clutch pedal, manual gearbox, an engine that can stall).
// Gears: 0 reverse, 1 neutral, 2 first forward gear and up.
#include "platform/vehiclephysics/CarController.h"

namespace furrow {

class AutoDrive;
class Vehicle;

class VehicleController : public CarController {
public:
    static constexpr float kKmhPerMs = 3.6f;
    static constexpr float kMphPerKmh = 0.621371f;
    static constexpr float kDisplayMphPerKmh = 0.62f;  // what the speed label shows

    Ref<Vehicle> vehicle;

    float vehicleSpeed = 0;     // display unit
    float vehicleSpeed_Km = 0;  // km/h
    float vehicleSpeed_Mi = 0;  // mph

    float gas = 0;             // 0..1
    float brakeValue = 0;      // 0..1
    float handbrakeValue = 0;  // 0 or 1
    float steer = 0;           // -1 left .. +1 right
    float clutch = 0;          // 0 or 1

    bool changed_gear = true;  // false: gear_to_change still has to be handed over
    int gear_to_change = 1;

    float steerSensitivity = 0.5f;
    int drivingMode = 0;
    int mph = 0;
    bool manual = false;
    bool realmode = false;
    bool start_engine = false;

    void RefreshSteeringMode();
    void GearForward();
    void GearReverse();
    void ManualUp();
    void ManualDown();
    int GearGoingIn() const;

    // The per-frame input query of the car controller.
    void GetInput(float& throttleInput, float& brakeInput, float& steerInput, float& handbrakeInput,
                  float& clutchInput, bool& startEngineInput, int& targetGear) override;

    // The path follower while the vehicle drives itself, else null.
    AutoDrive* AutoPilot() const;
    // In the real steering mode with a vehicle built for it (`realmode`): the
    // gear requests repeat every frame, the start requests reach the starter
    // and no first gear goes in by itself.
    bool InRealMode() const;

    void Configure(Config& cfg) override;
    void Awake() override;

private:
    bool handSteering_ = false;  // the keys or the stick steered last frame
    bool wasReal_ = false;       // in the real mode last frame
};

} // namespace furrow
