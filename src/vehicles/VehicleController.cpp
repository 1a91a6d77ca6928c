#include "vehicles/VehicleController.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/input/Input.h"
#include "platform/vehiclephysics/Drivetrain.h"
#include "save/Level.h"
#include <algorithm>
#include "session/Session.h"
#include "vehicles/AutoDrive.h"
#include "vehicles/Vehicle.h"

namespace furrow {

FURROW_COMPONENT(VehicleController)

void VehicleController::Configure(Config& cfg) {
    CarController::Configure(cfg);
    cfg.Read("vehicle", vehicle);
    cfg.Read("manual", manual);
    cfg.Read("realmode", realmode);
}

void VehicleController::Awake() {
    if (!vehicle) vehicle = GetComponent<Vehicle>();
    RefreshSteeringMode();
    steerSensitivity = Level::GetSensitivity();
    mph = Level::GetSpeed();
}

void VehicleController::RefreshSteeringMode() {
    drivingMode = Level::GetDrivingMode();
    // Buttons jump between -1, 0 and +1: the package smooths them.
    if (drivingMode == 1) {
        steerResponseTime = 2;
        steerReleaseTime = 1;
    } else {
        steerResponseTime = 0;
        steerReleaseTime = 0;
    }
    if (Level::GetSliderPedals() == 1) {
        throttleResponseTime = throttleReleaseTime = 0;
        brakeResponseTime = brakeReleaseTime = 0;
    }
}

void VehicleController::GearForward() {
    changed_gear = false;
    gear_to_change = 2;
}

void VehicleController::GearReverse() {
    changed_gear = false;
    gear_to_change = 0;
}

// A gear up or down from the one going in: the gear a request not yet
// handed over asks for, the one a shift under way puts in, else the gear in
// (so two quick presses shift two gears).
int VehicleController::GearGoingIn() const {
    const Drivetrain* d = drivetrain();
    if (!d) return 1;
    return changed_gear ? d->nextGear() : gear_to_change;
}

void VehicleController::ManualUp() {
    Drivetrain* d = drivetrain();
    const int g = GearGoingIn();
    if (!d || g + 1 >= d->gearCount()) return;
    changed_gear = false;
    gear_to_change = g + 1;
}

void VehicleController::ManualDown() {
    Drivetrain* d = drivetrain();
    const int g = GearGoingIn();
    if (!d || g - 1 < 0) return;
    changed_gear = false;
    gear_to_change = g - 1;
}

void VehicleController::GetInput(float& throttleInput, float& brakeInput, float& steerInput, float& handbrakeInput,
                                 float& clutchInput, bool& startEngineInput, int& targetGear) {
    Drivetrain* d = drivetrain();
    const int mode = Level::GetDrivingMode();
    // The real mode of a vehicle built for it: the clutch pedal, the gears
    // and the starter are the player's.
    const bool real = InRealMode();
    // Into the real mode at a standstill: the gearbox in neutral, so that
    // the engine does not stall against a gear the automatic put in.
    if (real && !wasReal_ && vehicleSpeed < 1) {
        changed_gear = false;
        gear_to_change = 1;
    }
    wasReal_ = real;
    clutchInput = mode == 3 ? clutch : 0.0f;
    // A start request ends once the engine runs.
    if (start_engine && d && d->engineRunning() && !d->starterEngaged()) start_engine = false;
    // (Outside the real mode an engine still off from a stall starts too.)
    startEngineInput = real || (d && !d->engineRunning()) ? start_engine : false;

    // Steering: tilt (on a device that has a tilt sensor; without one, as on
    // a desktop, the keys and the pad's stick steer in the tilt modes), and in
    // every mode the keys A and D and the stick take over while they are held.
    const Vehicle* self = vehicle.get();
    const bool driven = self && self->IsDriven();
    const float hand = driven ? Input::GetAxis("Horizontal") : 0.0f;
    if ((drivingMode == 0 || drivingMode == 3) && Input::hasTiltSensor()) {
        // Tilt steers less the faster the vehicle goes: half at 200.
        float s = (1.0f + vehicleSpeed / -400.0f) * (Input::acceleration().x * steerSensitivity);
        steer = s;
    } else if (drivingMode == 0 || drivingMode == 3) {
        steer = hand;
    }
    if (hand != 0) {
        steer = hand;
        handSteering_ = true;
    } else if (handSteering_) {
        steer = 0;  // let go of the keys or the stick: straight on
        handSteering_ = false;
    }
    steerInput = steer;

    // The pad's triggers press the pedals as far as they are pulled.
    throttleInput = driven ? std::max(gas, Input::GetAxis("Gas")) : gas;
    brakeInput = driven ? std::max(brakeValue, Input::GetAxis("Brake")) : brakeValue;
    handbrakeInput = handbrakeValue;

    // Driving itself: the path follower holds the wheel and the pedals, in a
    // forward gear, and its steering goes to the wheels as it is.
    AutoDrive* pilot = AutoPilot();
    if (pilot) {
        pilot->Inputs(throttleInput, brakeInput, steerInput);
        handbrakeInput = 0;
        clutchInput = 0;
        steerResponseTime = steerReleaseTime = 0;
    }

    const int current = d ? d->gear() : 1;
    // A request made while the gearbox is between gears would be dropped by
    // it: it waits for the next frame instead.
    const bool busy = d && d->shifting();
    if (!changed_gear && !busy) {
        targetGear = gear_to_change;
        changed_gear = true;
    } else {
        targetGear = real && !busy ? gear_to_change : current;
    }

    if (!Session::paused) {
        const float ms = d ? d->roadSpeed() : 0.0f;
        vehicleSpeed_Km = ms * kKmhPerMs;
        vehicleSpeed = vehicleSpeed_Km;
        vehicleSpeed_Mi = vehicleSpeed_Km * kMphPerKmh;
        if (mph == 1) vehicleSpeed *= kDisplayMphPerKmh;
    }

    const bool cruising = self && self->cruiseControl;
    if (!manual && !real && vehicleSpeed < 5 && throttleInput > 0.1f && targetGear != 2 && gear_to_change != 0 &&
        !cruising)
        targetGear = 2;
    if (pilot && current < 2 && !busy) targetGear = 2;
}

bool VehicleController::InRealMode() const { return realmode && Level::GetDrivingMode() == 3; }

AutoDrive* VehicleController::AutoPilot() const {
    const Vehicle* v = vehicle.get();
    AutoDrive* a = v ? v->auto_drive_script.get() : nullptr;
    return a && a->driving && a->isActiveAndEnabled() ? a : nullptr;
}

} // namespace furrow
