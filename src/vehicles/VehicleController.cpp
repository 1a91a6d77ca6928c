#include "vehicles/VehicleController.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/input/Input.h"
#include "platform/vehiclephysics/Drivetrain.h"
#include "save/Level.h"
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

void VehicleController::ManualUp() {
    Drivetrain* d = drivetrain();
    if (!d || d->gear() + 1 >= d->gearCount()) return;
    changed_gear = false;
    gear_to_change = d->gear() + 1;
}

void VehicleController::ManualDown() {
    Drivetrain* d = drivetrain();
    if (!d || d->gear() - 1 < 0) return;
    changed_gear = false;
    gear_to_change = d->gear() - 1;
}

void VehicleController::GetInput(float& throttleInput, float& brakeInput, float& steerInput, float& handbrakeInput,
                                 float& clutchInput, bool& startEngineInput, int& targetGear) {
    Drivetrain* d = drivetrain();
    const int mode = Level::GetDrivingMode();
    clutchInput = mode == 3 ? clutch : 0.0f;
    startEngineInput = realmode ? start_engine : false;

    if (drivingMode == 0 || drivingMode == 3) {
        // Tilt steers less the faster the vehicle goes: half at 200.
        float s = (1.0f + vehicleSpeed / -400.0f) * (Input::acceleration().x * steerSensitivity);
        steer = s;
    }
    steerInput = steer;

    throttleInput = gas;
    brakeInput = brakeValue;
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
        targetGear = realmode && !busy ? gear_to_change : current;
    }

    if (!Session::paused) {
        const float ms = d ? d->roadSpeed() : 0.0f;
        vehicleSpeed_Km = ms * kKmhPerMs;
        vehicleSpeed = vehicleSpeed_Km;
        vehicleSpeed_Mi = vehicleSpeed_Km * kMphPerKmh;
        if (mph == 1) vehicleSpeed *= kDisplayMphPerKmh;
    }

    const Vehicle* v = vehicle.get();
    const bool cruising = v && v->cruiseControl;
    if (!manual && vehicleSpeed < 5 && gas > 0.1f && targetGear != 2 && gear_to_change != 0 && !cruising)
        targetGear = 2;
    if (pilot && current < 2 && !busy) targetGear = 2;
}

AutoDrive* VehicleController::AutoPilot() const {
    const Vehicle* v = vehicle.get();
    AutoDrive* a = v ? v->auto_drive_script.get() : nullptr;
    return a && a->driving && a->isActiveAndEnabled() ? a : nullptr;
}

} // namespace furrow
