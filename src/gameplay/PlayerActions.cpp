/*
 * Carries out what the driver or walker asked for by changing flags, times and panels on the
 * shared controller `g_` and by calling the current vehicle and its VehicleController. Work that
 * takes time is split in two: StartStopEngine and Refill set a flag and store `Time::time`, and a
 * frame step finishes the job later and clears the flag. PointFuel works with a frame step in the
 * same way, through `current_point_id`. Getting out and getting in are a pair, the second undoing
 * the camera, panel and physics changes of the first.
 */
#include "gameplay/PlayerActions.h"
#include "cameras/CamFixed.h"
#include "cameras/CamTouchExt.h"
#include "cameras/CameraController.h"
#include "fieldwork/Farm.h"
#include "gameplay/GameplayParts.h"
#include "gameplay/HudMessages.h"
#include "gameplay/MainGameplay.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/ui/UISlider.h"
#include "platform/vehiclephysics/Drivetrain.h"
#include "platform/walker/Walker.h"
#include "save/Level.h"
#include "session/GameEvents.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleController.h"

namespace furrow {

namespace {
using Parts = GameplayParts;
} // namespace

// ---------------------------------------------------------------- frame steps

// Forward gear once the driving popup has been answered.
void PlayerActions::ShiftToForwardOnceModeChosen() {
    // Passes only once the popup setting is 1 and more than 0.1 s have gone by since
    // `last_update_fwgear`.
    if (g_.fwgearset || Time::time - g_.last_update_fwgear <= 0.1f || Level::GetSetDrivingPopup() != 1) return;
    if (Level::GetGear() == 1 && Level::GetDrivingMode() != 3) AutoGearSwitch(1);
    // Set even when the gear or the driving mode ruled out the shift, so the decision is made once
    // and not every frame.
    g_.fwgearset = true;
}

// The running engine's sound follows two seconds after the ignition.
void PlayerActions::EngineSoundFollowsIgnition() {
    if (!g_.ignited_engine || Time::time - g_.engine_last_update <= 2.0f) return;
    // Cleared at once so that one ignition switches the sounds on one time; a new start sets it
    // again and restarts the wait.
    g_.ignited_engine = false;
    if (Vehicle* v = g_.CurrentVehicle()) v->SetEngineSounds(true);
}

// Mode 2 takes both the gears and the clutch from the drivetrain, mode 1 only the gears. Other
// modes leave both flags as they are.
void PlayerActions::ApplyGearboxMode() {
    VehicleController* a = g_.CurrentAdapter();
    Drivetrain* dt = a ? a->drivetrain() : nullptr;
    if (!dt) return;
    if (g_.transmission_mode == 2) {
        dt->automatic = false;
        dt->autoClutch = false;
    } else if (g_.transmission_mode == 1) {
        dt->automatic = false;
    }
}

void PlayerActions::HoldReverseGear() {
    VehicleController* a = g_.CurrentAdapter();
    Drivetrain* dt = a ? a->drivetrain() : nullptr;
    // Asks for reverse again while the drivetrain reports a gear other than 0. `dt` comes from
    // `a`, so a non-null `dt` also proves `a`.
    if (g_.gear_reverse && dt && dt->gear() != 0) a->GearReverse();
}

// At a fuel point the refuel offer follows once the engine is off.
void PlayerActions::OfferFuelOnceEngineStops() {
    Vehicle* v = g_.CurrentVehicle();
    if (g_.current_point_id == 0 || !v || v->engine_on) return;
    // PointFuel left the id at 1 because the engine was running. Called again with the engine off,
    // it takes its other branch and opens the purchase panel.
    if (g_.current_point_id == 1) PointFuel();
    g_.current_point_id = 0;
}

void PlayerActions::FinishRefuellingAndSave() {
    if (!g_.refilling || Time::time - g_.last_update_timer <= 5.0f) return;
    Parts::Stop(g_.fuel_refill_audio);
    // Cleared so the panels change and the game is saved once per refill. Refill has already taken
    // the money and filled the tank, so the save comes after both.
    g_.refilling = false;
    Parts::Hide(g_.Panel_Fuel_Wait, true);
    g_.HideMainPanels(true);
    g_.SaveGame();
}

// ---------------------------------------------------------------- driving

void PlayerActions::StartStopEngine(bool start) {
    Vehicle* v = g_.CurrentVehicle();
    if (!v) return;
    VehicleController* a = v->vehicleController.get();
    if (!start) {
        v->engine_on = false;
        v->SetEngineSounds(false);
        Parts::Play(v->stop_engine);
        v->CruiseControl(false);
        if (a) {
            a->gas = 0;
            a->handbrakeValue = 1;
        }
        v->Headlights(0);
        // The stored phase must go to 0 together with the lamps, or the next HeadlightsPhase would
        // continue from the old phase instead of going to 1.
        g_.headlights_phase = 0;
        g_.hud.ShowHeadlightPhase(0);
        return;
    }
    if (v->current_fuel_left > 0) {
        // This flag and `engine_last_update` below start the two-second wait of
        // EngineSoundFollowsIgnition.
        g_.ignited_engine = true;
        v->engine_on = true;
        Parts::Play(v->start_engine);
        g_.engine_last_update = Time::time;
        if (a) {
            a->handbrakeValue = 0;
            // An engine still turning at 100 rpm or more is not asked to start again.
            if (Drivetrain* dt = a->drivetrain(); dt && dt->rpm() < 100) a->start_engine = true;
        }
        return;
    }
    // With an empty tank only the failure sound is heard, and repeated presses do not restart it
    // while it plays.
    if (!Parts::IsPlaying(g_.sound_engine_start_fail)) Parts::Play(g_.sound_engine_start_fail);
}

// Takes -1 for reverse and 1 for forward; other values change nothing. The choice is stored before
// the controller is looked up, and HoldReverseGear reads it on later frames.
void PlayerActions::AutoGearSwitch(int g) {
    if (g != -1 && g != 1) return;
    g_.gear_reverse = g == -1;
    if (VehicleController* a = g_.CurrentAdapter()) {
        if (g_.gear_reverse) a->GearReverse();
        else a->GearForward();
    }
    g_.hud.ShowGear(g_.gear_reverse);
}

void PlayerActions::HeadlightsPhase() {
    // Runs 0, 1, 2 and back to 0: from phase 2, (2 + 1) % 3 gives 0.
    g_.headlights_phase = (g_.headlights_phase + 1) % 3;
    if (Vehicle* v = g_.CurrentVehicle()) v->Headlights(g_.headlights_phase);
    g_.hud.ShowHeadlightPhase(g_.headlights_phase);
}

void PlayerActions::TurnSignals(int dir) {
    Vehicle* v = g_.CurrentVehicle();
    if (!v || (dir != -1 && dir != 1)) return;
    // Pressing the side that is already blinking switches it off. With the left on, -1 sends 0,
    // while 1 sends 1 and asks for the right.
    bool sameSideOn = (dir == -1 && v->leftBlinkers) || (dir == 1 && v->rightBlinkers);
    v->TurnSignals(sameSideOn ? 0 : dir);
}

void PlayerActions::PointFuel() {
    Vehicle* v = g_.CurrentVehicle();
    if (!v) return;
    // A full tank is offered nothing to buy.
    if (v->current_fuel_left >= v->fuel_tank_capacity) {
        // Drops a pending offer, so OfferFuelOnceEngineStops does not come back to it.
        g_.current_point_id = 0;
        if (HudMessages* m = HudMessages::Find()) m->FuelTankFull();
        return;
    }
    if (v->engine_on) {
        // Remembers the point while the first panel is shown; OfferFuelOnceEngineStops resumes
        // from here.
        g_.current_point_id = 1;
        Parts::Show(g_.Panel_Fuel_0, true);
    } else {
        g_.HideMainPanels(false);
        Parts::Hide(g_.Panel_Fuel_0, true);
        Parts::Show(g_.Panel_Fuel_1, true);
    }
}

void PlayerActions::Refill() {
    // The price itself is not enough: 1000 is refused, 1001 is accepted and leaves 1.
    if (Level::GetMoney() <= kRefillPrice) {
        if (HudMessages* m = HudMessages::Find()) m->NotEnoughMoney(Purchase::Refill, kRefillPrice);
        return;
    }
    Level::AddMoney(-kRefillPrice);
    Parts::Play(g_.fuel_refill_audio);
    // Starts the five seconds that FinishRefuellingAndSave waits for. The tank is filled below
    // right away, not at the end of the wait.
    g_.last_update_timer = Time::time;
    g_.refilling = true;
    Parts::Hide(g_.Panel_Fuel_1, true);
    Parts::Show(g_.Panel_Fuel_Wait, true);
    if (Vehicle* v = g_.CurrentVehicle()) v->current_fuel_left = v->fuel_tank_capacity;
}

void PlayerActions::UnlockCurrentFarm() {
    Farm* f = g_.CurrentFarm();
    if (!f) return;
    HudMessages* m = HudMessages::Find();
    // The field is unlocked only after the payment succeeds; a refusal leaves the farm and the
    // panels untouched.
    if (!Level::SpendMoney(f->farm_price)) {
        if (m) m->NotEnoughMoney(Purchase::Field, f->farm_price);
        return;
    }
    f->UnlockFarm();
    g_.HidePointsPanels(false);
    if (m) m->FieldBought(f->farm_id, f->farm_price);
}

void PlayerActions::SetSeedType(int seed_type) {
    if (Farm* f = g_.CurrentFarm()) Level::SetSeedType(f->farm_id, seed_type);
}

void PlayerActions::DrivingModeSet() {
    // This value also releases ShiftToForwardOnceModeChosen, which waits for it.
    Level::SetSetDrivingPopup(1);
    Parts::Hide(g_.Panel_DrivingMode, true);
    // Goes through the whole list, not just the driven vehicle, so the others have the new mode
    // before the player changes to them.
    for (const Ref<Vehicle>& v : g_.vehicles)
        if (v && v->vehicleController) v->vehicleController->RefreshSteeringMode();
    if (Level::GetDrivingMode() == 2) g_.hud.ShowWheel(false);
    Parts::Hide(g_.Panel_DrivingMode, true);
    g_.HideMainPanels(true);
    // The camera tour of a first game ends here: the first job follows.
    if (Level::GetTutorial() == 1) g_.ShowFirstJob();
}

void PlayerActions::GearUp() {
    if (VehicleController* a = g_.CurrentAdapter()) a->ManualUp();
}

void PlayerActions::GearDown() {
    if (VehicleController* a = g_.CurrentAdapter()) a->ManualDown();
}

void PlayerActions::GearsAndClutchKeys() {
    VehicleController* a = g_.CurrentAdapter();
    if (!a) return;
    if (Input::GetKeyDown(Key::E) || Input::GetButtonDown("GearUp")) GearUp();
    if (Input::GetKeyDown(Key::Q) || Input::GetButtonDown("GearDown")) GearDown();
    const bool down = Input::GetKeyDown(Key::C) || Input::GetButtonDown("Clutch");
    // A release counts only when neither input is still held: letting go of C while the pad's
    // button is down keeps the clutch at 1.
    const bool up = Input::GetKeyUp(Key::C) || Input::GetButtonUp("Clutch");
    if (down) {
        a->clutch = 1;
        if (Vehicle* v = g_.CurrentVehicle()) v->CruiseControl(false);
    } else if (up && !Input::GetKey(Key::C) && !Input::GetButton("Clutch")) {
        a->clutch = 0;
    }
}

// ---------------------------------------------------------------- walking

void PlayerActions::PlayerGetOut() {
    Vehicle* v = g_.CurrentVehicle();
    if (!v) return;
    VehicleController* a = v->vehicleController.get();
    float kmh = a ? a->vehicleSpeed_Km : 0.0f;
    // A figure is made only when none is out and the speed is below 3 km/h; a vehicle without a
    // controller counts as standing still.
    if (!g_.driver_exist && kmh < 3.0f) {
        g_.driver_exist = true;
        g_.HideMainPanels(false);
        Parts::Show(g_.Panel_Walking_Left, false);
        Parts::Show(g_.Panel_Walking_Right, false);
        if (const Prefab* p = Resources::Load("Driver/driver")) {
            Transform* vt = v->transform();
            Vector3 at = vt->position() + vt->right() + Vector3{-1, 0, -4};
            GameObject* d = Instantiate(p, at, vt->rotation());
            g_.driver = d;
            g_.driver_fps_script = Parts::WalkerOf(d);
        } else {
            Log::Warn("gameplay: 'Driver/driver' is missing; walking without a figure");
        }
        if (Transform* eye = Parts::Eye(g_.driver_fps_script)) {
            if (CameraController* cam = g_.main_camera.get()) {
                cam->curr_cam = 2;
                cam->UpdateTargets();
                // Set after UpdateTargets, so the walker's eye replaces whatever target that call
                // chose.
                if (CamFixed* f = cam->cam_fixed.get()) f->target = eye;
                if (CamTouchExt* e = cam->cam_exterior.get()) e->SetEnabled(false);
                if (CamFixed* f = cam->cam_fixed.get()) f->SetEnabled(true);
            }
        }
        // A kinematic body is not moved by forces, so the vehicle stays put until PlayerGetIn
        // turns this off.
        Parts::SetKinematic(*v, true);
    }
    g_.truck_driver = Parts::SeatedDriver(*v);
    Parts::SetActive(g_.truck_driver, false);
}

void PlayerActions::PlayerGetIn() {
    Vehicle* v = g_.CurrentVehicle();
    GameObject* d = g_.driver.get();
    if (!v || !d) return;
    // At 8 metres or more from the vehicle's position nothing changes and the player keeps
    // walking.
    if (Vector3::Distance(d->transform()->position(), v->transform()->position()) >= 8.0f) return;
    g_.driver_exist = false;
    g_.HideMainPanels(true);
    Parts::Hide(g_.Panel_Walking_Left, false);
    Parts::Hide(g_.Panel_Walking_Right, false);
    furrow::Destroy(d);
    // Both references are dropped with the figure, so a second call stops at the check for `d`.
    g_.driver.reset();
    g_.driver_fps_script.reset();
    if (CameraController* cam = g_.main_camera.get()) {
        if (CamTouchExt* e = cam->cam_exterior.get()) e->SetEnabled(true);
        if (CamFixed* f = cam->cam_fixed.get()) f->SetEnabled(false);
        cam->UpdateTargets();
    }
    Parts::SetActive(g_.truck_driver, true);
    Parts::SetKinematic(*v, false);
}

void PlayerActions::SliderGas() {
    // The slider runs the other way round: a value of 1 gives no gas, 0.25 gives 0.75 and 0 gives
    // full gas.
    if (VehicleController* a = g_.CurrentAdapter())
        if (UISlider* s = g_.slider_gas.get()) a->gas = 1 - s->value();
}

void PlayerActions::SliderBrake() {
    if (VehicleController* a = g_.CurrentAdapter())
        if (UISlider* s = g_.slider_brake.get()) a->brakeValue = 1 - s->value();
}

void PlayerActions::Joystick_Driver(const Vector2& delta) {
    Parts::SetWalk(g_.driver_fps_script, delta.x, delta.y);
}

void PlayerActions::Joystick_Camera(const Vector2& delta) {
    Transform* body = Parts::WalkerTransform(g_.driver_fps_script);
    if (!body) return;
    body->Rotate(Vector3{0, delta.x, 0});
    // Sideways movement turns the whole body, up and down only tilts the eye. The tilt stays
    // within 30 degrees: from -28, a `delta.y` of 5 would give -33 and is held at -30.
    g_.rotateVertical = Mathf::Clamp(g_.rotateVertical - delta.y, -30.0f, 30.0f);
    if (Transform* eye = Parts::Eye(g_.driver_fps_script)) eye->SetEulerAngles({g_.rotateVertical, eye->eulerAngles().y, 0});
}

} // namespace furrow
