/*
 * Runs one machine: its engine, fuel, lights, mirrors, suspension, field work, grain tank and
 * effects. Awake finds the parts and Start puts them in their resting state. The control methods
 * mostly set flags such as working, engine_brake and suspensions_dir, or switch things at once;
 * LateUpdate and FixedUpdate then act on those flags. LateUpdate's order matters, since it picks
 * the top speed before LimitTopSpeed applies it. The session decides which vehicle is driven, and
 * much here depends on parts that may be absent, hence the many null checks.
 */
#include "vehicles/Vehicle.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/ContentRange.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/scene/Camera.h"
#include "platform/render/scene/Light.h"
#include "platform/render/scene/ParticleSystem.h"
#include "platform/vehiclephysics/Axles.h"
#include "platform/vehiclephysics/Drivetrain.h"
#include "platform/vehiclephysics/SoundController.h"
#include "save/Level.h"
#include "session/Achievements.h"
#include "session/Events.h"
#include "session/GameEvents.h"
#include "session/RosterTable.h"
#include "session/Session.h"
#include "session/Tutorial.h"
#include "vehicles/AutoDrive.h"
#include "vehicles/Implement.h"
#include "vehicles/MachineAnimations.h"
#include "vehicles/Point.h"
#include "vehicles/RearCameraDelayer.h"
#include "vehicles/VehicleController.h"
#include "vehicles/VehicleLight.h"
#include "vehicles/VehicleParts.h"
#include "vehicles/WorkField.h"

namespace furrow {

FURROW_COMPONENT(Vehicle)

namespace {

// Seconds that must pass between two splashes while the vehicle stays in water.
constexpr float kSplashPeriod = 0.5f;
using P = VehicleParts;

void EnableCamera(const Ref<Camera>& c, bool on) {
    if (Camera* cam = c.get()) cam->SetEnabled(on);
}
void StopRendering(const Ref<RearCameraDelayer>& d) {
    if (RearCameraDelayer* r = d.get()) {
        r->render_camera = false;
        r->RenderOnce();
    }
}
} // namespace

Vehicle::Vehicle() = default;
Vehicle::~Vehicle() = default;

void Vehicle::Configure(Config& cfg) {
    cfg.Read("veh_id", veh_id);
    cfg.Read("vehicleController", vehicleController);
    cfg.Read("isTractor", isTractor);
    cfg.Read("isOther", isOther);
    cfg.Read("isPickup", isPickup);
    cfg.Read("trailer_attach", trailer_attach);
    cfg.Read("vehicle_attach", vehicle_attach);
    cfg.Read("projection_light", projection_light);
    cfg.Read("stops", stops);
    cfg.Read("blinkers_left", blinkers_left);
    cfg.Read("blinkers_right", blinkers_right);
    cfg.Read("low_beam", low_beam);
    cfg.Read("high_beam", high_beam);
    cfg.Read("rear_lights", rear_lights);
    cfg.Read("shadow", shadow);
    cfg.Read("driver_anim", driver_anim);
    cfg.Read("wipers_anim", wipers_anim);
    cfg.Read("animator_unload_combine", animator_unload_combine);
    cfg.Read("auto_drive_script", auto_drive_script);
    cfg.Read("smokey_vehicle", smokey_vehicle);
    cfg.Read("smoke_system", smoke_system);
    cfg.Read("smoke_system2", smoke_system2);
    cfg.Read("wheels_smoke", wheels_smoke);
    cfg.Read("sound_blink", sound_blink);
    cfg.Read("sound_reverse", sound_reverse);
    cfg.Read("sound_horn", sound_horn);
    cfg.Read("start_engine", start_engine);
    cfg.Read("stop_engine", stop_engine);
    cfg.Read("sound_suspension", sound_suspension);
    cfg.Read("sound_enginebrake", sound_enginebrake);
    cfg.Read("sound_handbrake_on", sound_handbrake_on);
    cfg.Read("sound_handbrake_off", sound_handbrake_off);
    cfg.Read("RearCamL", RearCamL);
    cfg.Read("RearCamR", RearCamR);
    cfg.Read("RearCamCentral", RearCamCentral);
    cfg.Read("central_cam_container", central_cam_container);
    cfg.Read("hd_weather_system", hd_weather_system);
    cfg.Read("axles", axles);
    cfg.Read("fuel_tank_capacity", fuel_tank_capacity);
    cfg.Read("current_fuel_left", current_fuel_left);
    cfg.Read("water_particles", water_particles);
    cfg.Read("water_particles2", water_particles2);
    cfg.Read("isOffroad", isOffroad);
    cfg.Read("icon_minimap", icon_minimap);
    cfg.Read("combine_capacity", combine_capacity);
    cfg.Read("harvested_plant_type", harvested_plant_type);
    cfg.Read("unload_particles", unload_particles);
    cfg.Read("combine_unload_point", combine_unload_point);
    cfg.Read("init_maxSpeed", init_maxSpeed);
    // These checks follow the reads so that they see the configured values. The speed is in metres
    // per second: 0.5 to 100 is 1.8 to 360 km/h.
    InRange(cfg, "init_maxSpeed", init_maxSpeed, 0.5f, 100, " m/s");
    InRange(cfg, "fuel_tank_capacity", fuel_tank_capacity, 0, 1e6f);
    InRange(cfg, "combine_capacity", combine_capacity, 0, 1e6f);
}

// ---------------------------------------------------------------- creation

void Vehicle::Awake() {
    rigidbody = GetComponent<Rigidbody>();
    soundController = GetComponent<SoundController>();
    if (!axles) axles = GetComponent<Axles>();
    if (!vehicleController) vehicleController = GetComponent<VehicleController>();
    if (Axles* a = axles.get()) {
        // The raised height that FixedUpdate returns to, and the measure for the lowered one. It
        // is taken before anything here moves the suspension; the front left wheel's own distance
        // serves when the axle gives no positive travel.
        init_suspensionTravel = a->frontAxle.suspensionTravel;
        if (init_suspensionTravel <= 0)
            if (WheelCollider* w = a->frontAxle.leftWheel.get()) init_suspensionTravel = w->suspensionDistance;
    }
    if (Level::GetDeviceRange() <= 0) {
        P::SetActive(shadow, false);
        P::SetActive(central_cam_container, false);
    }
    if (smokey_vehicle) smoke_rpm = 1000;
    if (!icon_minimap.empty()) {
        icon_minimap_instance = Instantiate(Resources::Load(icon_minimap), Vector3::zero(), Quaternion::identity());
        if (GameObject* icon = icon_minimap_instance.get()) icon->transform()->SetParent(transform(), true);
    }
    if (Camera* c = RearCamL.get()) rearcamdelayer_l = c->GetComponent<RearCameraDelayer>();
    if (Camera* c = RearCamR.get()) rearcamdelayer_r = c->GetComponent<RearCameraDelayer>();
    if (Camera* c = RearCamCentral.get()) rearcamdelayer_c = c->GetComponent<RearCameraDelayer>();
    // Only a starting value: LateUpdate sets maxSpeed anew from init_maxSpeed each frame, so a
    // lasting change has to be made to init_maxSpeed.
    maxSpeed = init_maxSpeed;
}

void Vehicle::Start() {
    if (Session* s = Session::Current()) main = s;
    Blinkers(0, false);
    Headlights(0);
    RearLights(false);
    StopLights(false);
    MachineAnimations::SetBool(wipers_anim, "ExitIdle", false);
    P::SetActive(hd_weather_system, false);
    MachineAnimations::PlayStill(driver_anim, "steer");
    if (AudioSource* r = sound_reverse.get()) r->volume = 0.5f;
    // Both clocks start from now, so the time before the vehicle existed isn't counted as burnt
    // fuel.
    last_update_crash = Time::time;
    last_update_fuel = Time::time;
    if (Camera* l = RearCamL.get())
        if (Camera* r = RearCamR.get()) {
            l->clearFlags = CameraClearFlags::Skybox;
            r->clearFlags = CameraClearFlags::Skybox;
        }
    if (isCombine()) P::StopSystem(unload_particles.get());
}

// --------------------------------------------------------------- queries

bool Vehicle::IsDriven() const {
    // Compares ids, not objects, so two vehicles sharing a veh_id would both count as driven.
    // Without a session or a current vehicle the answer is false.
    const Session* m = main.get();
    const Vehicle* v = m ? m->CurrentVehicle() : nullptr;
    return v && v->veh_id == veh_id;
}

bool Vehicle::isTruck() const {
    const RosterEntry* e = RosterTable::Find(veh_id);
    return e && e->kind == MachineKind::Truck;
}

float Vehicle::Heading() const { return transform()->eulerAngles().y; }

float Vehicle::GetCombineProgress() const {
    // Without a capacity there is nothing to divide by, so any grain at all counts as full.
    // Otherwise 30 in a tank of 120 gives 0.25, and an overfilled tank still gives 1.
    if (combine_capacity <= 0) return combine_harvest_progress > 0 ? 1.0f : 0.0f;
    return Mathf::Clamp01(combine_harvest_progress / combine_capacity);
}

int Vehicle::WheelCount() const {
    const Axles* a = axles.get();
    return a ? static_cast<int>(a->allWheels.size()) : 0;
}

// Null for an index out of range as well as for an empty wheel reference, so callers check the
// result even inside a loop up to WheelCount.
WheelCollider* Vehicle::Wheel(int i) const {
    const Axles* a = axles.get();
    if (!a || i < 0 || i >= static_cast<int>(a->allWheels.size())) return nullptr;
    return a->allWheels[static_cast<size_t>(i)].get();
}

void Vehicle::SetEngineSounds(bool play) {
    if (SoundController* s = soundController.get()) s->playsounds = play;
}

void Vehicle::SetWheelsEnabled(bool on) {
    // The body turns kinematic before its wheel colliders go, since a body still under physics
    // would lose their support and drop.
    if (Rigidbody* rb = rigidbody.get()) rb->SetIsKinematic(!on);
    for (int i = 0, n = WheelCount(); i < n; ++i)
        if (WheelCollider* w = Wheel(i)) w->SetEnabled(on);
}

// ----------------------------------------------------------- other controls

void Vehicle::Horn(bool on) {
    if (on) P::PlayOnce(sound_horn);
    else P::Stop(sound_horn);
}

void Vehicle::SwitchMirrors(bool on) {
    const int tier = Level::GetDeviceRange();
    // The player's setting outranks the argument: with any value but 1 the mirrors go off even
    // when on is true.
    if (Level::GetRenderMirrors() != 1) {
        EnableCamera(RearCamL, false);
        EnableCamera(RearCamR, false);
        StopRendering(rearcamdelayer_l);
        StopRendering(rearcamdelayer_r);
        EnableCamera(RearCamCentral, false);
        if (RearCameraDelayer* d = rearcamdelayer_c.get()) d->Stop();
        return;
    }
    if (on) {
        // The delayers switch the cameras on, one frame a turn from the first
        // frame: a camera switched on here would draw every frame until its
        // loop's next turn. The central mirror only where it has a picture to
        // draw into, and not at the lowest tiers.
        const float delay = RearCameraDelayer::VehicleMirrorPeriod(tier);
        if (RearCameraDelayer* d = rearcamdelayer_l.get()) d->DelayRendering(delay);
        else EnableCamera(RearCamL, true);
        if (RearCameraDelayer* d = rearcamdelayer_r.get()) d->DelayRendering(delay);
        else EnableCamera(RearCamR, true);
        Camera* central = RearCamCentral.get();
        RearCameraDelayer* c = rearcamdelayer_c.get();
        if (central && tier > 0 && central->targetTexture()) {
            if (c) c->DelayRendering(delay);
            else central->SetEnabled(true);
        } else if (c) {
            c->Stop();
        } else {
            EnableCamera(RearCamCentral, false);
        }
        return;
    }
    // Off at every tier: a loop left running would go on switching its
    // camera on behind the player's back (a vehicle switched away from).
    for (const Ref<RearCameraDelayer>* d : {&rearcamdelayer_l, &rearcamdelayer_r, &rearcamdelayer_c})
        if (RearCameraDelayer* r = d->get()) r->Stop();
    // A mirror without a delayer has no loop to stop, so the cameras are switched off directly as
    // well.
    EnableCamera(RearCamL, false);
    EnableCamera(RearCamR, false);
    EnableCamera(RearCamCentral, false);
}

// Only sets the direction; FixedUpdate moves the wheels and returns it to 0 at the end. Calling
// this halfway simply turns the movement round from the present height.
void Vehicle::Suspensions(bool lower) { suspensions_dir = lower ? -1 : 1; }

// Switching on only raises the flag, and ApplyEngineBrake does the braking frame by frame.
// Switching off has to clear the sound and the brake value here, because ApplyEngineBrake returns
// at once when the flag is down and would leave both as they were.
void Vehicle::EngineBrake(bool on) {
    if (on) {
        engine_brake = true;
        return;
    }
    engine_brake = false;
    P::Stop(sound_enginebrake);
    if (VehicleController* vc = vehicleController.get()) vc->brakeValue = 0;
}

void Vehicle::Handbrake() {
    VehicleController* vc = vehicleController.get();
    if (handbrake) {
        handbrake = false;
        P::Play(sound_handbrake_off);
        if (vc) vc->handbrakeValue = 0;
    } else {
        handbrake = true;
        P::Play(sound_handbrake_on);
        if (vc) vc->handbrakeValue = 1;
        // Cruise control ends with the handbrake on, and releasing the handbrake doesn't bring it
        // back.
        cruiseControl = false;
        cruise_speed = 0;
    }
}

// A toggle, so a caller who wants a given state must compare wipers_on first, as WipeInRain does.
// ExitIdle, cleared in Start, is set from the first use on.
void Vehicle::WiperSwitch() {
    wipers_on = !wipers_on;
    MachineAnimations::SetBool(wipers_anim, "ExitIdle", true);
    MachineAnimations::SetBool(wipers_anim, "Move_Stop", !wipers_on);
}

void Vehicle::SuspensionSound() { P::PlayOnce(sound_suspension); }

void Vehicle::Repair() {
    VehicleController* vc = vehicleController.get();
    if (Drivetrain* d = vc ? vc->drivetrain() : nullptr) {
        d->maxPower = d->initialMaxPower;
        d->maxTorque = d->initialMaxTorque;
    }
}

void Vehicle::StopMe() { StartRoutine(StopSequence()); }

// Holds the body kinematic for a second so that nothing pushes it on, then gives it back to
// physics. The body is fetched again after the wait rather than kept in a pointer, as it may be
// gone by then.
Routine Vehicle::StopSequence() {
    if (Rigidbody* rb = rigidbody.get()) {
        rb->SetIsKinematic(true);
        rb->SetVelocity(Vector3::zero());
        rb->SetDrag(0);
    }
    if (VehicleController* vc = vehicleController.get()) vc->gas = 0;
    co_await WaitSeconds{1.0f};
    if (Rigidbody* rb = rigidbody.get()) rb->SetIsKinematic(false);
}

void Vehicle::CruiseControl(bool on) {
    if (!on) {
        cruiseControl = false;
        cruise_speed = 0;
        return;
    }
    const VehicleController* vc = vehicleController.get();
    // A request with the engine off or at a speed of 10 or less is ignored and leaves the present
    // cruise state alone. The speed to hold is the body's at this moment.
    if (engine_on && vc && vc->vehicleSpeed > 10) {
        cruiseControl = true;
        cruise_speed = rigidbody ? rigidbody->speed() : 0.0f;
    }
}

// ------------------------------------------------------------------ working

void Vehicle::Work(bool w) {
    // Starting needs an implement, a field and ownership of that field; if one is missing, nothing
    // changes. Stopping has no conditions and may be called when no work is going on. The gearbox
    // leaves automatic for the length of the work.
    VehicleController* vc = vehicleController.get();
    Drivetrain* d = vc ? vc->drivetrain() : nullptr;
    Implement* t = trailer.get();
    if (w) {
        WorkField* f = current_farm.get();
        if (!t || !f || Level::GetOwnedFarm(f->farm_id) != 1) return;
        if (d) d->automatic = false;
        Log::Debug("Working");
        working = true;
        if (!t->open_animation.empty()) MachineAnimations::CrossFade(t->animator, t->open_animation, 0.1f);
        return;
    }
    if (d) d->automatic = true;
    if (t) {
        if (!t->close_animation.empty()) MachineAnimations::CrossFade(t->animator, t->close_animation, 0.1f);
        t->StopAction();
    }
    working = false;
    // AutoDrive is a toggle, and with auto_driving set this call takes its stopping branch: the
    // route belongs to the work that has just ended.
    if (auto_driving) AutoDrive();
}

void Vehicle::Detach() {
    if (Implement* t = trailer.get()) t->Detach();
}

void Vehicle::AutoDrive() {
    // The namespace is needed because inside this class the plain name means the method, not the
    // type.
    furrow::AutoDrive* script = auto_drive_script.get();
    VehicleController* vc = vehicleController.get();
    Implement* t = trailer.get();
    if (auto_driving) {
        if (script) script->Drive(false, nullptr);
        if (vc) {
            vc->gas = 0;
            vc->RefreshSteeringMode();  // the player's steering as it was
        }
        if (t) P::SetActive(t->trailer_collider, true);
        auto_driving = false;
        if (Rigidbody* rb = rigidbody.get()) rb->SetVelocity(Vector3::zero());
        return;
    }
    // Only a working vehicle may start, while the stopping branch above runs whether or not it
    // still works. That lets Work(false) clear working first and then call here.
    if (!working) return;
    // The path follower drives through the adapter (its wheel and pedals),
    // on the route of the field the vehicle works.
    WorkField* f = current_farm.get();
    Transform* route = f ? f->auto_drive_waypoints.get() : nullptr;
    // The implement's collider is off for as long as the vehicle drives itself; the stopping
    // branch puts it back.
    if (t) P::SetActive(t->trailer_collider, false);
    if (script) script->Drive(true, route);
    auto_driving = true;
}

void Vehicle::UnloadCombine(bool unload) {
    MachineAnimations::CrossFade(animator_unload_combine, unload ? "unload" : "return", 0.1f);
    // The grain pours from the spout once the auger has swung out over the
    // trailer (at once without an auger that swings), not along the way.
    pourPending_ = unload;
    if (!unload) P::StopSystem(unload_particles.get());
    // Pours in this same call when there is no auger to wait for. Otherwise the request stays
    // pending and UpdateCombine asks again each frame; after a cancel there is nothing pending and
    // this does nothing.
    PourWhenOut();
}

void Vehicle::PourWhenOut() {
    if (!pourPending_) return;
    const Animator* a = animator_unload_combine.get();
    // Waits while the animator is in another state, is still blending, or is less than 98 percent
    // through the unload clip: at 0.5 it waits, at 0.98 it pours. Clearing the request afterwards
    // makes the particles start once per unloading.
    if (a && a->controller() &&
        (a->currentState() != "unload" || a->IsInTransition() || a->currentNormalizedTime() < 0.98f))
        return;
    pourPending_ = false;
    P::PlaySystem(unload_particles.get());
}

// ------------------------------------------------------------- frame update

void Vehicle::LateUpdate() {
    // 1. Work: the implement acts, the top speed halves.
    Implement* t = trailer.get();
    // Must come before LimitTopSpeed so that the new limit holds in the same frame: a machine with
    // a top speed of 12 is held to 6 while it works. StartAction is called in every working frame,
    // not just the first.
    if (working && t && current_farm) {
        t->StartAction();
        maxSpeed = init_maxSpeed * 0.5f;
    } else {
        maxSpeed = init_maxSpeed;
    }
    lights_.FollowBrake();        // 2
    lights_.FollowReverseGear();  // 3
    BurnFuel();                   // 4
    // Comes after BurnFuel: when that has cleared engine_on for an empty tank, this returns early
    // and the shutdown isn't taken for a stall.
    NoticeStall();
    lights_.UpdateIndicators();   // 5
    UpdateExhaust();              // 6
    lights_.CancelAfterTurn();    // 7
    UpdateDust();                 // 8
    WipeInRain();
    // 9. Minimap marker.
    if (GameObject* icon = icon_minimap_instance.get()) {
        Vector3 p = transform()->position();
        icon->transform()->SetPosition(Vector3{p.x, kIconHeight, p.z});
    }
    // Sets the brake and may cancel cruise control before the speed is capped below.
    ApplyEngineBrake();           // 10
    LimitTopSpeed();              // 11
    if (isCombine()) UpdateCombine();  // 12. Tank and unload marker.
    // 13. Water.
    const float now = Time::time;
    if (inWater && now - last_update_watersplash > kSplashPeriod) {
        last_update_watersplash = now;
        SplashWater();
    }
}

// One unit per 4 s of running engine; an empty tank stops the engine (the
// driven vehicle's through the controller, with its sound and HUD).
void Vehicle::BurnFuel() {
    const float now = Time::time;
    if (!engine_on) {
        last_update_fuel = now;  // a stopped engine burns nothing and restarts a full step
        return;
    }
    // A tank already empty goes no further, so the shutdown below runs just on the step that takes
    // the last of the fuel.
    if (current_fuel_left <= 0 || now - last_update_fuel <= kFuelStepSeconds) return;
    current_fuel_left -= 1;
    if (current_fuel_left > 0) {
        // For example, a tank of 200 going from 51 to 50 units shows 0.25. A zero capacity gives 0
        // instead of a division by zero.
        fuel_percent = fuel_tank_capacity > 0 ? current_fuel_left / fuel_tank_capacity : 0.0f;
    } else if (IsDriven()) {
        // main needs no check here, because IsDriven is false without a session.
        main->StartStopEngine(false);
    } else {
        engine_on = false;
        SetEngineSounds(false);
        if (VehicleController* vc = vehicleController.get()) vc->handbrakeValue = 1;
        Headlights(0);
    }
    // Restarts from now rather than adding a step, so after a long frame one unit is burnt and the
    // extra time is dropped.
    last_update_fuel = now;
}

// An engine that stalled (the real mode's gearbox, dragged below its
// stalling speed) is off: it falls silent and waits for the player to start
// it again.
void Vehicle::NoticeStall() {
    if (!engine_on) return;
    VehicleController* vc = vehicleController.get();
    const Drivetrain* d = vc ? vc->drivetrain() : nullptr;
    // A drivetrain that isn't running is no stall while the starter turns or a start has been
    // asked for; without these two checks every start would be cut off at once.
    if (!d || d->engineRunning() || d->starterEngaged() || vc->start_engine) return;
    engine_on = false;
    SetEngineSounds(false);
    P::Play(stop_engine);
    Log::Debug("vehicle {}: the engine stalled", veh_id);
}

void Vehicle::UpdateExhaust() {
    ParticleSystem* s1 = smoke_system.get();
    // The first system decides for both: without it the second never plays either.
    if (!s1) return;
    ParticleSystem* s2 = smoke_system2.get();
    VehicleController* vc = vehicleController.get();
    const Drivetrain* d = vc ? vc->drivetrain() : nullptr;
    if (d && d->rpm() > smoke_rpm) {
        s1->startLifetime = 3;
        // The cap is written only when it differs, which spares the particle system a needless
        // change each frame.
        if (s1->maxParticles() != 50) s1->SetMaxParticles(50);
        P::PlaySystem(s1);
        P::PlaySystem(s2);
    } else {
        P::StopSystem(s1);
        P::StopSystem(s2);
    }
}

void Vehicle::ApplyEngineBrake() {
    // With the flag up this runs every frame, so the brake comes and goes with the speed: it acts
    // above 15 km/h, lets go at 15 or below, and takes hold again if the machine picks up speed.
    if (!engine_brake) return;
    VehicleController* vc = vehicleController.get();
    const float kmh = vc ? vc->vehicleSpeed_Km : 0.0f;
    if (kmh > 15) {
        P::PlayOnce(sound_enginebrake);
        if (vc) vc->brakeValue = 0.1f;
        // Cruise control is dropped because it would hold the speed that the engine brake is meant
        // to bring down.
        CruiseControl(false);
    } else {
        P::Stop(sound_enginebrake);
        if (vc) vc->brakeValue = 0;
    }
}

void Vehicle::LimitTopSpeed() {
    Rigidbody* rb = rigidbody.get();
    // A kinematic body isn't moved by its velocity, so there is nothing to limit.
    if (!rb || rb->isKinematic()) return;
    const Vector3 v = rb->velocity();
    const float speed = v.magnitude();
    // Shortens the velocity without turning it: (9, 0, 12) has a speed of 15 and under a limit of
    // 10 becomes (6, 0, 8). The vertical part counts too, so a fall is also held to the limit. The
    // tiny threshold matters only for a limit near zero, where it avoids dividing by a zero speed.
    if (speed >= maxSpeed) rb->SetVelocity(speed < 0.00001f ? Vector3::zero() : v / speed * maxSpeed);
}

void Vehicle::UpdateDust() {
    const VehicleController* vc = vehicleController.get();
    const float kmh = vc ? vc->vehicleSpeed_Km : 0.0f;
    const Session* m = main.get();
    if (isOffroad || (m && m->IsRaining())) {
        if (kmh > 10) {
            // smoking_tyres and play_dust remember what has been started, so the particle systems
            // are told to play or stop only on a change and not in every frame.
            if (!smoking_tyres) {
                for (const Ref<ParticleSystem>& p : wheels_smoke) P::PlaySystem(p.get());
                smoking_tyres = true;
            }
        } else if (smoking_tyres) {
            for (const Ref<ParticleSystem>& p : wheels_smoke) P::StopSystem(p.get());
            smoking_tyres = false;
        }
        Implement* t = trailer.get();
        if (working && kmh > 5) {
            if (!play_dust && t) {
                for (const Ref<ParticleSystem>& p : t->dust) P::PlaySystem(p.get());
                play_dust = true;
            }
        } else if (play_dust) {
            if (t)
                for (const Ref<ParticleSystem>& p : t->dust) P::StopSystem(p.get());
            play_dust = false;
        }
    } else if (smoking_tyres) {
        for (const Ref<ParticleSystem>& p : wheels_smoke) P::StopSystem(p.get());
        smoking_tyres = false;
    }
}

// The wipers start when rain begins to fall on a running machine and park
// when it stops or the engine does; in between the wiper switch has its way.
void Vehicle::WipeInRain() {
    if (!wipers_anim) return;
    const Session* m = main.get();
    const bool wet = engine_on && m && m->IsRaining();
    // Acts only when the wet state changes. A player who turns the wipers off in the rain is
    // therefore left alone until it next starts or stops.
    if (wet == wipeForRain_) return;
    wipeForRain_ = wet;
    // WiperSwitch toggles, so it is called only when the wipers aren't yet as wanted; otherwise
    // rain would turn off wipers the player had already started.
    if (wet != wipers_on) WiperSwitch();
}

void Vehicle::UpdateCombine() {
    PourWhenOut();
    Session* m = main.get();
    if (GetCombineProgress() >= 1 && combine_capacity > 0) {
        // Work(false) clears working, so the tutorial step and the event come once per filling and
        // not in every frame with a full tank.
        if (working) {
            Tutorial::Advance(m, TutorialEvent::CombineFull);
            Work(false);
            Events<CombineTankFull>::Raise({this});
        }
        // Work(false) has already ended the self-driving if it ran, so this catches a vehicle
        // driving itself with a full tank while not working.
        if (auto_driving) AutoDrive();
    }
    GameObject* marker = combine_unload_point.get();
    if (!marker || isPickup) return;
    bool show = false;
    // The marker belongs to this combine but depends on the driven machine: it shows while the
    // player has a tractor or other hauler with a trailer that carries grain.
    if (Vehicle* driven = m ? m->CurrentVehicle() : nullptr; driven && (driven->isTractor || driven->isOther))
        if (const Implement* tr = driven->trailer.get())
            show = RosterTable::CarriesGrain(tr->trailer_id);
    if (marker->activeSelf() != show) marker->SetActive(show);
}

void Vehicle::SplashWater() {
    const Prefab* a = water_particles.empty() ? nullptr : Resources::Load(water_particles);
    const Prefab* b = water_particles2.empty() ? nullptr : Resources::Load(water_particles2);
    // At most the first four wheels splash, each with up to two effects. The first takes the
    // wheel's rotation, the second stays unrotated.
    for (int i = 0; i < 4 && i < WheelCount(); ++i) {
        WheelCollider* w = Wheel(i);
        if (!w) continue;
        Vector3 pos;
        Quaternion rot;
        w->GetWorldPose(pos, rot);
        PlaceSplash(a, pos, rot);
        PlaceSplash(b, pos, Quaternion::identity());
    }
}

void Vehicle::PlaceSplash(const Prefab* prefab, const Vector3& pos, const Quaternion& rot) {
    if (!prefab) return;
    // The slots are used in a ring, so this is the one filled longest ago, and the number of
    // splash objects never exceeds kSplashCopies.
    Ref<GameObject>& slot = splash_[static_cast<size_t>(nextSplash_)];
    nextSplash_ = (nextSplash_ + 1) % kSplashCopies;
    // A copy whose splash has run its course is played again where needed.
    if (GameObject* g = slot.get(); g && g->prefabPath() == prefab->path) {
        g->transform()->SetPositionAndRotation(pos, rot);
        // A member list kept between calls, so that its storage is reused instead of allocated for
        // each splash. It is cleared first because it still holds the last copy's systems.
        std::vector<ParticleSystem*>& systems = splashSystems_;
        systems.clear();
        g->GetComponentsInChildren(systems, true);
        for (ParticleSystem* p : systems) {
            // Stopping first makes a system that is still playing start over at the new place.
            p->Stop();
            p->Play();
        }
        return;
    }
    // The slot holds a copy of the other effect, which can't be replayed for this one, so it is
    // destroyed before its reference is overwritten.
    if (GameObject* old = slot.get()) furrow::Destroy(old);
    slot = Instantiate(prefab, pos, rot);
}

// --------------------------------------------------------------- suspension

void Vehicle::FixedUpdate() {
    if (suspensions_dir == 0 || WheelCount() == 0) return;
    // The share of the remaining gap closed in each step: a fixed step of 0.02 s gives 0.01.
    // Movement is quick at first and slows towards the end.
    const float a = Mathf::Clamp(Time::fixedDeltaTime * 0.5f, 0.0f, 1.0f);
    // Lowered means 35 percent of the full travel, so 0.3 goes down to 0.105.
    const float low = 0.35f * init_suspensionTravel;
    const float target = suspensions_dir < 0 ? low : init_suspensionTravel;
    for (int i = 0, n = WheelCount(); i < n; ++i)
        if (WheelCollider* w = Wheel(i)) w->suspensionDistance = Mathf::LerpUnclamped(w->suspensionDistance, target, a);
    WheelCollider* first = Wheel(0);
    // The first wheel stands for all when judging the end. If its reference is empty the target is
    // used, which ends the movement after this step.
    const float travel = first ? first->suspensionDistance : target;
    if (suspensions_dir < 0) {
        // Steps that close a share of the gap never quite arrive, so coming within 0.01 counts as
        // done. From 0.3 down to 0.115 takes about 296 steps of 0.02 s, close to 6 s.
        if (travel <= low + 0.01f) suspensions_dir = 0;
    } else if (travel >= init_suspensionTravel - 0.01f) {
        // Raising ends by setting the exact full travel, so the small remainder isn't left behind
        // after each lowering and raising.
        for (int i = 0, n = WheelCount(); i < n; ++i)
            if (WheelCollider* w = Wheel(i)) w->suspensionDistance = init_suspensionTravel;
        suspensions_dir = 0;
    }
}

} // namespace furrow
