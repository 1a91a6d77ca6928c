#include "vehicles/Vehicle.h"
#include "cameras/CamTouchExt.h"
#include "cameras/CameraController.h"
#include "cameras/Minimap.h"
#include "cameras/RearCameraDelayer.h"
#include "fieldwork/Farm.h"
#include "fieldwork/Point.h"
#include "fieldwork/Trailer.h"
#include "gameplay/MainGameplay.h"
#include "menus/FlyPanel.h"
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
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/scene/Camera.h"
#include "platform/render/scene/Light.h"
#include "platform/render/scene/ParticleSystem.h"
#include "platform/ui/UILabel.h"
#include "platform/vehiclephysics/Axles.h"
#include "platform/vehiclephysics/Drivetrain.h"
#include "platform/vehiclephysics/SoundController.h"
#include "save/Level.h"
#include <cstdio>
#include "vehicles/AutoDrive.h"
#include "vehicles/VehicleController.h"
#include "vehicles/VehicleLight.h"

// Collaborators from other subsystems that may not be built yet.
#if __has_include("platform/render/scene/Animator.h")
#include "platform/render/scene/Animator.h"
#define FURROW_HAVE_ANIMATOR 1
#endif
#if __has_include("platform/render/scene/Animation.h")
#include "platform/render/scene/Animation.h"
#define FURROW_HAVE_ANIMATION 1
#endif
#if __has_include("traffic/AI_Human.h")
#include "traffic/AI_Human.h"
#define FURROW_HAVE_AI_HUMAN 1
#endif
#if __has_include("traffic/TrecerePietoni.h")
#include "traffic/TrecerePietoni.h"
#define FURROW_HAVE_TRECERE 1
#endif
#if __has_include("services/AchievementsWrapper.h")
#include "services/AchievementsWrapper.h"
#define FURROW_HAVE_ACHIEVEMENTS 1
#endif

namespace furrow {

FURROW_COMPONENT(Vehicle)

namespace {

constexpr float kBlinkDark = 0.65f;   // seconds of each blink cycle with the lamps dark
constexpr float kBlinkPeriod = 1.0f;
constexpr float kSplashPeriod = 0.5f;

void Play(const Ref<AudioSource>& s) {
    if (AudioSource* a = s.get()) a->Play();
}
void PlayOnce(const Ref<AudioSource>& s) {
    if (AudioSource* a = s.get(); a && !a->isPlaying()) a->Play();
}
void Stop(const Ref<AudioSource>& s) {
    if (AudioSource* a = s.get()) a->Stop();
}
void PlaySystem(ParticleSystem* p) {
    if (p && !p->isPlaying()) p->Play();
}
void StopSystem(ParticleSystem* p) {
    if (p) p->Stop();
}
void SetActive(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.get()) g->SetActive(on);
}
void EnableCamera(const Ref<Camera>& c, bool on) {
    if (Camera* cam = c.get()) cam->SetEnabled(on);
}
void StopRendering(const Ref<RearCameraDelayer>& d) {
    if (RearCameraDelayer* r = d.get()) {
        r->render_camera = false;
        r->RenderOnce();
    }
}
void ShowPanel(const Ref<FlyPanel>& p) {
    if (FlyPanel* f = p.get()) f->Show(true);
}
void ShowTutorialPanel(MainGameplay* main, int step) {
    if (main && step >= 0 && step < static_cast<int>(main->Panels_Tutorial.size()))
        ShowPanel(main->Panels_Tutorial[static_cast<size_t>(step)]);
}
bool HasTag(const Collider& c, std::string_view tag) { return c.CompareTag(tag); }

void SetAnimatorBool(const Ref<Animator>& animator, const char* name, bool value) {
#ifdef FURROW_HAVE_ANIMATOR
    if (Animator* a = animator.get()) a->SetBool(name, value);
#else
    (void)animator, (void)name, (void)value;
#endif
}
void CrossFade(const Ref<Animator>& animator, std::string_view state, float seconds) {
#ifdef FURROW_HAVE_ANIMATOR
    if (Animator* a = animator.get()) a->CrossFade(state, seconds);
#else
    (void)animator, (void)state, (void)seconds;
#endif
}
// The seated driver holds the first frame of a clip.
void PlayStillPose(const Ref<Animation>& animation, const char* clip) {
#ifdef FURROW_HAVE_ANIMATION
    if (Animation* a = animation.get()) a->PlayStill(clip);
#else
    (void)animation, (void)clip;
#endif
}
void HitPedestrian(GameObject& touched) {
#ifdef FURROW_HAVE_AI_HUMAN
    if (AI_Human* h = touched.GetComponent<AI_Human>()) h->Hit();
#else
    (void)touched;
#endif
}
void HitCrossing(GameObject& touched) {
#ifdef FURROW_HAVE_TRECERE
    if (GameObject* parent = touched.parentObject())
        if (TrecerePietoni* c = parent->GetComponent<TrecerePietoni>()) c->Hit();
#else
    (void)touched;
#endif
}
void UnlockWoodByTruck(MainGameplay& main) {
#ifdef FURROW_HAVE_ACHIEVEMENTS
    if (AchievementsWrapper* a = main.ach_wrapper.get()) a->UnlockAchievement(a->ach_wood_truck);
#else
    (void)main;
#endif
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
#ifdef FURROW_HAVE_ANIMATION
    cfg.Read("driver_anim", driver_anim);
#endif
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
#ifdef FURROW_HAVE_ANIMATOR
    cfg.Read("wipers_anim", wipers_anim);
#endif
    cfg.Read("hd_weather_system", hd_weather_system);
    cfg.Read("axles", axles);
    cfg.Read("fuel_tank_capacity", fuel_tank_capacity);
    cfg.Read("current_fuel_left", current_fuel_left);
    cfg.Read("water_particles", water_particles);
    cfg.Read("water_particles2", water_particles2);
    cfg.Read("isOffroad", isOffroad);
    cfg.Read("icon_minimap", icon_minimap);
    cfg.Read("combine_capacity", combine_capacity);
#ifdef FURROW_HAVE_ANIMATOR
    cfg.Read("animator_unload_combine", animator_unload_combine);
#endif
    cfg.Read("harvested_plant_type", harvested_plant_type);
    cfg.Read("unload_particles", unload_particles);
    cfg.Read("combine_unload_point", combine_unload_point);
    cfg.Read("init_maxSpeed", init_maxSpeed);
}

// ---------------------------------------------------------------- creation

void Vehicle::Awake() {
    rigidbody = GetComponent<Rigidbody>();
    soundController = GetComponent<SoundController>();
    if (!axles) axles = GetComponent<Axles>();
    if (!vehicleController) vehicleController = GetComponent<VehicleController>();
    if (Axles* a = axles.get()) {
        init_suspensionTravel = a->frontAxle.suspensionTravel;
        if (init_suspensionTravel <= 0)
            if (WheelCollider* w = a->frontAxle.leftWheel.get()) init_suspensionTravel = w->suspensionDistance;
    }
    if (Level::GetDeviceRange() <= 0) {
        SetActive(shadow, false);
        SetActive(central_cam_container, false);
    }
    if (smokey_vehicle) smoke_rpm = 1000;
    if (!icon_minimap.empty()) {
        icon_minimap_instance = Instantiate(Resources::Load(icon_minimap), Vector3::zero(), Quaternion::identity());
        if (GameObject* icon = icon_minimap_instance.get()) icon->transform()->SetParent(transform(), true);
    }
    if (Camera* c = RearCamL.get()) rearcamdelayer_l = c->GetComponent<RearCameraDelayer>();
    if (Camera* c = RearCamR.get()) rearcamdelayer_r = c->GetComponent<RearCameraDelayer>();
    if (Camera* c = RearCamCentral.get()) rearcamdelayer_c = c->GetComponent<RearCameraDelayer>();
    maxSpeed = init_maxSpeed;
}

void Vehicle::Start() {
    if (GameObject* g = GameObject::Find("MainGameplay"))
        if (MainGameplay* m = g->GetComponent<MainGameplay>()) main = m;
    Blinkers(0, false);
    Headlights(0);
    RearLights(false);
    StopLights(false);
    SetAnimatorBool(wipers_anim, "ExitIdle", false);
    SetActive(hd_weather_system, false);
    PlayStillPose(driver_anim, "steer");
    if (AudioSource* r = sound_reverse.get()) r->volume = 0.5f;
    last_update_crash = Time::time;
    last_update_fuel = Time::time;
    if (Camera* l = RearCamL.get())
        if (Camera* r = RearCamR.get()) {
            l->clearFlags = CameraClearFlags::Skybox;
            r->clearFlags = CameraClearFlags::Skybox;
        }
    if (isCombine()) StopSystem(unload_particles.get());
}

// --------------------------------------------------------------- queries

std::string Vehicle::FormatThousands(int value) {
    // "#,###": groups of three digits, nothing at all for 0.
    if (value == 0) return {};
    char digits[16];
    const bool negative = value < 0;
    std::snprintf(digits, sizeof digits, "%lld", negative ? -static_cast<long long>(value) : static_cast<long long>(value));
    std::string out = negative ? "-" : "";
    const std::string_view d(digits);
    for (size_t i = 0; i < d.size(); ++i) {
        if (i > 0 && (d.size() - i) % 3 == 0) out += ',';
        out += d[i];
    }
    return out;
}

bool Vehicle::IsDriven() const {
    const MainGameplay* m = main.get();
    if (!m || m->currVehicle < 0 || m->currVehicle >= static_cast<int>(m->vehicles.size())) return false;
    const Vehicle* v = m->vehicles[static_cast<size_t>(m->currVehicle)].get();
    return v && v->veh_id == veh_id;
}

float Vehicle::Heading() const { return transform()->eulerAngles().y; }

float Vehicle::GetCombineProgress() const {
    if (combine_capacity <= 0) return combine_harvest_progress > 0 ? 1.0f : 0.0f;
    return Mathf::Clamp01(combine_harvest_progress / combine_capacity);
}

int Vehicle::WheelCount() const {
    const Axles* a = axles.get();
    return a ? static_cast<int>(a->allWheels.size()) : 0;
}

WheelCollider* Vehicle::Wheel(int i) const {
    const Axles* a = axles.get();
    if (!a || i < 0 || i >= static_cast<int>(a->allWheels.size())) return nullptr;
    return a->allWheels[static_cast<size_t>(i)].get();
}

void Vehicle::SetEngineSounds(bool play) {
    if (SoundController* s = soundController.get()) s->playsounds = play;
}

void Vehicle::SetWheelsEnabled(bool on) {
    if (Rigidbody* rb = rigidbody.get()) rb->SetIsKinematic(!on);
    for (int i = 0, n = WheelCount(); i < n; ++i)
        if (WheelCollider* w = Wheel(i)) w->SetEnabled(on);
}

// ------------------------------------------------------------------ lights

void Vehicle::SetLights(const std::vector<Ref<VehicleLight>>& lights, bool on) {
    for (const Ref<VehicleLight>& l : lights)
        if (VehicleLight* v = l.get()) v->TurnLight(on);
}

void Vehicle::SetImplementLight(const Ref<VehicleLight> Trailer::*light, bool on) {
    Trailer* t = trailer.get();
    if (!t || t->isHeader) return;
    if (VehicleLight* l = (t->*light).get()) l->TurnLight(on);
}

void Vehicle::Blinkers(int dir, bool b) {
    switch (dir) {
    case -1:
        SetLights(blinkers_left, b);
        SetImplementLight(&Trailer::blinkers_left, b);
        break;
    case 1:
        SetLights(blinkers_right, b);
        SetImplementLight(&Trailer::blinkers_right, b);
        break;
    case 0:
        SetLights(blinkers_left, false);
        SetLights(blinkers_right, false);
        SetImplementLight(&Trailer::blinkers_left, false);
        SetImplementLight(&Trailer::blinkers_right, false);
        leftBlinkers = false;
        rightBlinkers = false;
        break;
    default:
        break;
    }
}

void Vehicle::TurnSignals(int dir) {
    if (hazards) Hazards();
    if (dir == 1) {
        Blinkers(-1, false);
        leftBlinkers = false;
        rightBlinkers = true;
        y_blink_angles = Heading();
    } else if (dir == 0) {
        Blinkers(0, false);
    } else if (dir == -1) {
        Blinkers(1, false);
        leftBlinkers = true;
        rightBlinkers = false;
        y_blink_angles = Heading();
    }
    // A cancel pending for the signal that was on must not switch off the
    // one set now: the new signal measures its turn from here.
    reset_blinker = false;
    if (leftBlinkers || rightBlinkers) PlayOnce(sound_blink);
    else Stop(sound_blink);
}

void Vehicle::Hazards() {
    if (leftBlinkers || rightBlinkers) {
        const bool was = hazards;
        hazards = false;  // TurnSignals must not come back here
        TurnSignals(0);
        hazards = was;
    }
    hazards = !hazards;
    if (hazards) PlayOnce(sound_blink);
    else Stop(sound_blink);
}

void Vehicle::HazardLights(bool on) {
    SetLights(blinkers_left, on);
    SetLights(blinkers_right, on);
}

void Vehicle::SetProjector(bool on, float pitch, float farClip) {
    GameObject* p = projection_light.get();
    if (!p) return;
    p->SetActive(on);
    if (!on) return;
    Transform* t = p->transform();
    Vector3 e = t->localEulerAngles();
    t->SetLocalEulerAngles(Vector3{pitch, e.y, e.z});
    if (Light* l = p->GetComponent<Light>()) l->range = farClip;
}

void Vehicle::Headlights(int phase) {
    switch (phase) {
    case 0:
        SetProjector(false, 0, 0);
        SetLights(low_beam, false);
        SetLights(high_beam, false);
        SetImplementLight(&Trailer::pozitii_spate, false);
        break;
    case 1:
        SetProjector(true, 10, 15);
        SetLights(low_beam, true);
        SetLights(high_beam, false);
        SetImplementLight(&Trailer::pozitii_spate, true);
        break;
    case 2:
        SetProjector(true, 5, 50);
        SetLights(high_beam, true);
        break;
    default:
        break;
    }
    headlight_phase = phase;
}

int Vehicle::HeadlightSwitch() {
    switch (headlight_phase) {
    case 0: Headlights(1); break;
    case 1: Headlights(2); break;
    case 2: Headlights(0); break;
    default: break;
    }
    return headlight_phase;
}

void Vehicle::Blitz(bool on) {
    if (!on) {
        Headlights(headlight_phase);
        return;
    }
    if (headlight_phase == 2) {
        SetProjector(true, 10, 15);
        SetLights(low_beam, true);
    } else {
        SetProjector(true, 5, 50);
        SetLights(high_beam, true);
    }
}

void Vehicle::RearLights(bool on) {
    SetLights(rear_lights, on);
    SetImplementLight(&Trailer::rear_lights, on);
}

void Vehicle::StopLights(bool on) {
    brakelights = on;
    SetLights(stops, on);
    SetImplementLight(&Trailer::stops, on);
}

// ----------------------------------------------------------- other controls

void Vehicle::Horn(bool on) {
    if (on) PlayOnce(sound_horn);
    else Stop(sound_horn);
}

void Vehicle::SwitchMirrors(bool on) {
    const int tier = Level::GetDeviceRange();
    if (Level::GetRenderMirrors() != 1) {
        EnableCamera(RearCamL, false);
        EnableCamera(RearCamR, false);
        StopRendering(rearcamdelayer_l);
        StopRendering(rearcamdelayer_r);
        EnableCamera(RearCamCentral, false);
        return;
    }
    if (on) {
        EnableCamera(RearCamL, true);
        EnableCamera(RearCamR, true);
        EnableCamera(RearCamCentral, true);
        const float delay = tier > 1 ? 0.05f : 0.25f;
        if (RearCameraDelayer* d = rearcamdelayer_l.get()) d->DelayRendering(delay);
        if (RearCameraDelayer* d = rearcamdelayer_r.get()) d->DelayRendering(delay);
        if (tier <= 0) EnableCamera(RearCamCentral, false);
        return;
    }
    EnableCamera(RearCamL, false);
    EnableCamera(RearCamR, false);
    EnableCamera(RearCamCentral, false);
    if (tier <= 1) {
        if (RearCameraDelayer* d = rearcamdelayer_l.get()) d->render_camera = false;
        if (RearCameraDelayer* d = rearcamdelayer_r.get()) d->render_camera = false;
        EnableCamera(RearCamCentral, false);
    }
}

void Vehicle::Suspensions(bool lower) { suspensions_dir = lower ? -1 : 1; }

void Vehicle::EngineBrake(bool on) {
    if (on) {
        engine_brake = true;
        return;
    }
    engine_brake = false;
    Stop(sound_enginebrake);
    if (VehicleController* vc = vehicleController.get()) vc->brakeValue = 0;
}

void Vehicle::Handbrake() {
    VehicleController* vc = vehicleController.get();
    if (handbrake) {
        handbrake = false;
        Play(sound_handbrake_off);
        if (vc) vc->handbrakeValue = 0;
    } else {
        handbrake = true;
        Play(sound_handbrake_on);
        if (vc) vc->handbrakeValue = 1;
        cruiseControl = false;
        cruise_speed = 0;
    }
}

void Vehicle::WiperSwitch() {
    wipers_on = !wipers_on;
    SetAnimatorBool(wipers_anim, "ExitIdle", true);
    SetAnimatorBool(wipers_anim, "Move_Stop", !wipers_on);
}

void Vehicle::SuspensionSound() { PlayOnce(sound_suspension); }

void Vehicle::Repair() {
    VehicleController* vc = vehicleController.get();
    if (Drivetrain* d = vc ? vc->drivetrain() : nullptr) {
        d->maxPower = d->initialMaxPower;
        d->maxTorque = d->initialMaxTorque;
    }
}

void Vehicle::StopMe() { StartRoutine(StopSequence()); }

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
    if (engine_on && vc && vc->vehicleSpeed > 10) {
        cruiseControl = true;
        cruise_speed = rigidbody ? rigidbody->speed() : 0.0f;
    }
}

// ------------------------------------------------------------------ working

void Vehicle::Work(bool w) {
    VehicleController* vc = vehicleController.get();
    Drivetrain* d = vc ? vc->drivetrain() : nullptr;
    Trailer* t = trailer.get();
    if (w) {
        Farm* f = current_farm.get();
        if (!t || !f || Level::GetOwnedFarm(f->farm_id) != 1) return;
        if (d) d->automatic = false;
        Log::Debug("Working");
        working = true;
        if (!t->open_animation.empty()) CrossFade(t->animator, t->open_animation, 0.1f);
        return;
    }
    if (d) d->automatic = true;
    if (t) {
        if (!t->close_animation.empty()) CrossFade(t->animator, t->close_animation, 0.1f);
        t->StopAction();
    }
    working = false;
    if (auto_driving) AutoDrive();
}

void Vehicle::Detach() {
    if (Trailer* t = trailer.get()) t->Detach();
}

void Vehicle::AutoDrive() {
    furrow::AutoDrive* script = auto_drive_script.get();
    VehicleController* vc = vehicleController.get();
    Trailer* t = trailer.get();
    if (auto_driving) {
        if (script) script->Drive(false, nullptr);
        if (vc) vc->SetEnabled(true);
        if (t) SetActive(t->trailer_collider, true);
        auto_driving = false;
        if (Rigidbody* rb = rigidbody.get()) rb->SetVelocity(Vector3::zero());
        return;
    }
    if (!working) return;
    if (vc) vc->SetEnabled(false);
    if (t) SetActive(t->trailer_collider, false);
    Farm* f = current_farm.get();
    if (script) script->Drive(true, f ? f->auto_drive_waypoints.get() : nullptr);
    auto_driving = true;
}

void Vehicle::UnloadCombine(bool unload) {
    CrossFade(animator_unload_combine, unload ? "unload" : "return", 0.1f);
    if (unload) PlaySystem(unload_particles.get());
    else StopSystem(unload_particles.get());
}

// ------------------------------------------------------------- frame update

void Vehicle::LateUpdate() {
    const float now = Time::time;
    VehicleController* vc = vehicleController.get();
    Drivetrain* d = vc ? vc->drivetrain() : nullptr;
    Rigidbody* rb = rigidbody.get();
    const float kmh = vc ? vc->vehicleSpeed_Km : 0.0f;

    // 1. Work: the implement acts, the top speed halves.
    Trailer* t = trailer.get();
    if (working && t && current_farm) {
        t->StartAction();
        maxSpeed = init_maxSpeed * 0.5f;
    } else {
        maxSpeed = init_maxSpeed;
    }
    t = trailer.get();  // the implement may have let go

    // 2. Brake lights.
    const float brake = vc ? vc->brakeValue : 0.0f;
    if (brake > 0.05f && !brakelights) {
        StopLights(true);
        CruiseControl(false);
    } else if (brake <= 0.05f && brakelights) {
        StopLights(false);
    }

    // 3. Reversing lights.
    const int gear = d ? d->gear() : 1;
    if (gear == 0 && !rearlights) {
        RearLights(true);
        rearlights = true;
    } else if (gear != 0 && rearlights) {
        RearLights(false);
        rearlights = false;
    }

    // 4. Fuel: one unit per 4 s of running engine.
    if (!engine_on) {
        last_update_fuel = now;  // a stopped engine burns nothing and restarts a full step
    } else if (current_fuel_left > 0 && now - last_update_fuel > kFuelStepSeconds) {
        current_fuel_left -= 1;
        if (current_fuel_left > 0) {
            fuel_percent = fuel_tank_capacity > 0 ? current_fuel_left / fuel_tank_capacity : 0.0f;
        } else if (IsDriven()) {
            main->StartStopEngine(false);
        } else {
            engine_on = false;
            SetEngineSounds(false);
            if (vc) vc->handbrakeValue = 1;
            Headlights(0);
        }
        last_update_fuel = now;
    }

    // 5. Indicators.
    UpdateIndicators();

    // 6. Exhaust.
    if (ParticleSystem* s1 = smoke_system.get()) {
        ParticleSystem* s2 = smoke_system2.get();
        if (d && d->rpm() > smoke_rpm) {
            s1->startLifetime = 3;
            if (s1->maxParticles() != 50) s1->SetMaxParticles(50);
            PlaySystem(s1);
            PlaySystem(s2);
        } else {
            StopSystem(s1);
            StopSystem(s2);
        }
    }

    // 7. Signal self-cancel.
    if (reset_blinker && now - blinker_time_off > kBlinkerCancelDelay) {
        TurnSignals(0);
        reset_blinker = false;
    }

    // 8. Dust.
    UpdateDust();

    // 9. Minimap marker.
    if (GameObject* icon = icon_minimap_instance.get()) {
        Vector3 p = transform()->position();
        icon->transform()->SetPosition(Vector3{p.x, kIconHeight, p.z});
    }

    // 10. Engine brake.
    if (engine_brake) {
        if (kmh > 15) {
            PlayOnce(sound_enginebrake);
            if (vc) vc->brakeValue = 0.1f;
            CruiseControl(false);
        } else {
            Stop(sound_enginebrake);
            if (vc) vc->brakeValue = 0;
        }
    }

    // 11. Top speed.
    if (rb && !rb->isKinematic()) {
        const Vector3 v = rb->velocity();
        const float speed = v.magnitude();
        if (speed >= maxSpeed) rb->SetVelocity(speed < 0.00001f ? Vector3::zero() : v / speed * maxSpeed);
    }

    // 12. Combine tank and unload marker.
    if (isCombine()) UpdateCombine();

    // 13. Water.
    if (inWater && now - last_update_watersplash > kSplashPeriod) {
        last_update_watersplash = now;
        SplashWater();
    }
}

void Vehicle::UpdateIndicators() {
    const float now = Time::time;
    const float t = now - last_update_blinkers;
    const bool lit = t >= kBlinkDark;
    if (hazards) {
        HazardLights(!leftBlinkers && !rightBlinkers ? lit : false);
    } else if (leftBlinkers || rightBlinkers) {
        if (!reset_blinker && Mathf::Abs(Mathf::DeltaAngle(Heading(), y_blink_angles)) > kBlinkerCancelAngle) {
            blinker_time_off = now;
            reset_blinker = true;
        }
        if (leftBlinkers) Blinkers(-1, lit);
        else Blinkers(1, lit);
    } else {
        HazardLights(false);
    }
    if (t >= kBlinkPeriod) last_update_blinkers = now;
}

void Vehicle::UpdateDust() {
    const VehicleController* vc = vehicleController.get();
    const float kmh = vc ? vc->vehicleSpeed_Km : 0.0f;
    const MainGameplay* m = main.get();
    if (isOffroad || (m && m->IsRaining())) {
        if (kmh > 10) {
            if (!smoking_tyres) {
                for (const Ref<ParticleSystem>& p : wheels_smoke) PlaySystem(p.get());
                smoking_tyres = true;
            }
        } else if (smoking_tyres) {
            for (const Ref<ParticleSystem>& p : wheels_smoke) StopSystem(p.get());
            smoking_tyres = false;
        }
        Trailer* t = trailer.get();
        if (working && kmh > 5) {
            if (!play_dust && t) {
                for (const Ref<ParticleSystem>& p : t->dust) PlaySystem(p.get());
                play_dust = true;
            }
        } else if (play_dust) {
            if (t)
                for (const Ref<ParticleSystem>& p : t->dust) StopSystem(p.get());
            play_dust = false;
        }
    } else if (smoking_tyres) {
        for (const Ref<ParticleSystem>& p : wheels_smoke) StopSystem(p.get());
        smoking_tyres = false;
    }
}

void Vehicle::UpdateCombine() {
    MainGameplay* m = main.get();
    if (GetCombineProgress() >= 1 && combine_capacity > 0) {
        if (working) {
            if (Level::GetTutorial() == 8) {
                ShowTutorialPanel(m, 8);
                Level::SetTutorial(9);
                if (m && m->minimap)
                    for (const Ref<Trailer>& r : m->machineries)
                        if (Trailer* tr = r.get(); tr && tr->trailer_id == 13) {
                            Vector3 p = tr->transform()->position();
                            m->minimap->NewDestination(p.x, p.y, p.z);
                        }
            }
            Work(false);
        }
        if (auto_driving) AutoDrive();
    }
    GameObject* marker = combine_unload_point.get();
    if (!marker || isPickup) return;
    bool show = false;
    if (Vehicle* driven = m ? m->CurrentVehicle() : nullptr; driven && (driven->isTractor || driven->isOther))
        if (const Trailer* tr = driven->trailer.get())
            show = tr->trailer_id == 13 || tr->trailer_id == 14 || tr->trailer_id == 25;
    if (marker->activeSelf() != show) marker->SetActive(show);
}

void Vehicle::SplashWater() {
    const Prefab* a = water_particles.empty() ? nullptr : Resources::Load(water_particles);
    const Prefab* b = water_particles2.empty() ? nullptr : Resources::Load(water_particles2);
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
    Ref<GameObject>& slot = splash_[static_cast<size_t>(nextSplash_)];
    nextSplash_ = (nextSplash_ + 1) % kSplashCopies;
    // A copy whose splash has run its course is played again where needed.
    if (GameObject* g = slot.get(); g && g->prefabPath() == prefab->path) {
        g->transform()->SetPositionAndRotation(pos, rot);
        std::vector<ParticleSystem*>& systems = splashSystems_;
        systems.clear();
        g->GetComponentsInChildren(systems, true);
        for (ParticleSystem* p : systems) {
            p->Stop();
            p->Play();
        }
        return;
    }
    if (GameObject* old = slot.get()) furrow::Destroy(old);
    slot = Instantiate(prefab, pos, rot);
}

// --------------------------------------------------------------- suspension

void Vehicle::FixedUpdate() {
    if (suspensions_dir == 0 || WheelCount() == 0) return;
    const float a = Mathf::Clamp(Time::fixedDeltaTime * 0.5f, 0.0f, 1.0f);
    const float low = 0.35f * init_suspensionTravel;
    const float target = suspensions_dir < 0 ? low : init_suspensionTravel;
    for (int i = 0, n = WheelCount(); i < n; ++i)
        if (WheelCollider* w = Wheel(i)) w->suspensionDistance = Mathf::LerpUnclamped(w->suspensionDistance, target, a);
    WheelCollider* first = Wheel(0);
    const float travel = first ? first->suspensionDistance : target;
    if (suspensions_dir < 0) {
        if (travel <= low + 0.01f) suspensions_dir = 0;
    } else if (travel >= init_suspensionTravel - 0.01f) {
        for (int i = 0, n = WheelCount(); i < n; ++i)
            if (WheelCollider* w = Wheel(i)) w->suspensionDistance = init_suspensionTravel;
        suspensions_dir = 0;
    }
}

// --------------------------------------------------------- triggers, crashes

bool Vehicle::CountOverlap(Collider& other, int delta) {
    // Several colliders of this vehicle can overlap one world trigger: it
    // counts as entered with the first and as left with the last.
    int free = -1;
    for (int i = 0; i < kOverlapSlots; ++i) {
        Overlap& o = overlaps_[static_cast<size_t>(i)];
        const Collider* c = o.collider.get();
        if (o.count > 0 && c == &other) {
            o.count += delta;
            if (o.count <= 0) {
                o = Overlap{};
                return true;
            }
            return false;
        }
        if ((o.count == 0 || !c) && free < 0) free = i;
    }
    if (delta < 0) return true;  // not counted (table was full): pass the exit on
    if (free >= 0) overlaps_[static_cast<size_t>(free)] = Overlap{Ref<Collider>(&other), 1};
    return true;
}

void Vehicle::OnTriggerEnter(Collider& other) {
    if (!CountOverlap(other, 1)) return;
    MainGameplay* m = main.get();
    Trailer* t = trailer.get();
    if (HasTag(other, "farm")) {
        Farm* f = other.GetComponent<Farm>();
        if (!f) f = other.GetComponentInParent<Farm>();
        current_farm = f;
        if (f && Level::GetOwnedFarm(f->farm_id) != 1 && m) {
            if (UILabel* l = m->val_unlock_farm_price.get()) l->SetText(FormatThousands(f->farm_price) + " §");
            ShowPanel(m->Panel_UnlockCurrentFarm);
        }
        if (Level::GetTutorial() == 2) {
            ShowTutorialPanel(m, 2);
            Level::SetTutorial(3);
        }
        return;
    }
    const bool wood = HasTag(other, "point_wood");
    const bool hay = HasTag(other, "point_hay");
    const bool gas = HasTag(other, "point_gas");
    const bool animals = HasTag(other, "point_animals");
    if (wood || hay || gas || animals) {
        Point* p = other.GetComponent<Point>();
        if (!p) p = other.GetComponentInParent<Point>();
        current_point = p;
        if (p) p->Hide();
    }
    if (wood) {
        if (t && (Trailer::IsGrainTrailer(t->trailer_id) || (t->trailer_id == 24 && t->percent_loaded == 0))) {
            SetActive(t->Logs, true);
            t->wood_loaded = true;
            if (m) ShowPanel(m->Panel_WoodHays);
            if (isTruck() && m) UnlockWoodByTruck(*m);
        }
    } else if (hay) {
        if (t && (t->trailer_id == 13 || t->trailer_id == 14 || (t->trailer_id == 25 && t->percent_loaded == 0))) {
            SetActive(t->Hays, true);
            t->wood_loaded = true;
            if (m) ShowPanel(m->Panel_WoodHays);
        }
    } else if (gas) {
        if (m) m->PointFuel();
    } else if (animals) {
        if (m) m->ShowAnimalsPanel(true);
    } else if (HasTag(other, "Water")) {
        inWater = true;
        if (m) PlayOnce(m->sound_watersplash);
    }
}

void Vehicle::OnTriggerExit(Collider& other) {
    if (!CountOverlap(other, -1)) return;
    if (HasTag(other, "Water")) {
        inWater = false;
        if (MainGameplay* m = main.get()) Stop(m->sound_watersplash);
        return;
    }
    if (HasTag(other, "point_gas") || HasTag(other, "point_animals") || HasTag(other, "point_hay") ||
        HasTag(other, "point_wood") || HasTag(other, "point_sell")) {
        if (Point* p = current_point.get()) p->Unhide();
        current_point.reset();
    }
}

void Vehicle::OnCollisionEnter(const Collision& collision) {
    GameObject* other = collision.gameObject;
    if (!other) return;
    const int layer = other->layer();
    if (layer == kLayerIgnored) return;
    if (layer == kLayerPedestrian) {
        if (other->CompareTag("TrafficHuman")) HitPedestrian(*other);
        else if (other->CompareTag("HumanTrecere")) HitCrossing(*other);
    }
    if (layer == kLayerNoCrash) return;
    for (int i = 0; i < collision.contactCount; ++i) {
        if (Time::time - last_update_crash <= kCrashInterval) continue;
        last_update_crash = Time::time;
        MainGameplay* m = main.get();
        if (CameraController* cam = m ? m->main_camera.get() : nullptr; cam && cam->curr_cam == 0)
            if (CamTouchExt* ext = cam->cam_exterior.get()) ext->shake = 0.5f;
        CruiseControl(false);
    }
}

} // namespace furrow
