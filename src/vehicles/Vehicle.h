#pragma once
// One drivable machine of the roster: tractor, combine harvester, truck or
// pickup. Sits on the vehicle's root next to the car controller of the
// vehicle package and the driver-input adapter (VehicleController), and owns
// everything about the machine that is not physics: lights and indicators,
// fuel and the engine stop on an empty tank, the work state with an attached
// implement, the combine's grain tank, exhaust and tyre dust, water splashes,
// the world points it drives into, crashes and the rear-view mirrors.
//
// Kind flags: a vehicle with neither isTractor nor isOther is a combine.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/math/Vector3.h"
#include "vehicles/VehicleContacts.h"
#include "vehicles/VehicleLights.h"
#include <array>
#include <string>
#include <vector>

namespace furrow {

class Animation;
class Animator;
class AudioSource;
class AutoDrive;
class Axles;
class Camera;
class CharacterJoint;
class GameObject;
class Implement;
class Light;
class Session;
class ParticleSystem;
class Point;
class RearCameraDelayer;
class Rigidbody;
class SoundController;
class VehicleController;
class VehicleLight;
class WheelCollider;
class WorkField;
struct Prefab;
struct Quaternion;

class Vehicle : public Behaviour {
public:
    // Seconds of running engine per unit of fuel.
    static constexpr float kFuelStepSeconds = 4.0f;
    // Heading change (degrees) after which a turn signal cancels itself, and
    // the delay of that cancel.
    static constexpr float kBlinkerCancelAngle = 75.0f;
    static constexpr float kBlinkerCancelDelay = 0.8f;
    // Touches closer together than this count as one crash.
    static constexpr float kCrashInterval = 2.0f;
    // Physics layers the crash handling knows.
    static constexpr int kLayerPedestrian = 11;
    static constexpr int kLayerIgnored = 17;
    static constexpr int kLayerNoCrash = 24;
    static constexpr float kIconHeight = 1005.0f;

    Vehicle();
    ~Vehicle() override;

    // ---- Identity and links ----
    Ref<Session> main;
    int veh_id = 0;
    Ref<VehicleController> vehicleController;
    Ref<WorkField> current_farm;
    bool isTractor = true;
    bool isOther = false;
    bool isPickup = false;
    Ref<Implement> trailer;
    Ref<CharacterJoint> trailer_joint;
    Ref<Transform> trailer_attach;   // where a trailer's hitch trigger is met
    Ref<Transform> vehicle_attach;   // the hitch point a trailer is moved to

    // ---- Lights ----
    bool brakelights = false;
    bool rearlights = false;
    bool hazards = false;
    float last_update_blinkers = 0;
    bool leftBlinkers = false;
    bool rightBlinkers = false;
    Ref<GameObject> projection_light;  // carries the headlight projector (a spot Light)
    int headlight_phase = 0;           // 0 off, 1 low beam, 2 high beam
    std::vector<Ref<VehicleLight>> stops, blinkers_left, blinkers_right, low_beam, high_beam, rear_lights;
    float y_blink_angles = 0;
    float blinker_time_off = 0;
    bool reset_blinker = false;

    // ---- Driver figure and automatic driving ----
    Ref<GameObject> shadow;
    Ref<Animation> driver_anim;
    bool auto_driving = false;
    Ref<furrow::AutoDrive> auto_drive_script;

    // ---- Smoke and sound ----
    float smoke_rpm = 1600;
    bool smokey_vehicle = false;
    Ref<ParticleSystem> smoke_system, smoke_system2;
    std::vector<Ref<ParticleSystem>> wheels_smoke;
    Ref<SoundController> soundController;  // the package's engine-sound component
    Ref<AudioSource> sound_blink, sound_reverse, sound_horn, start_engine, stop_engine, sound_suspension,
        sound_enginebrake, sound_handbrake_on, sound_handbrake_off;

    // ---- Mirrors ----
    Ref<Camera> RearCamL, RearCamR, RearCamCentral;
    Ref<GameObject> central_cam_container;
    Ref<RearCameraDelayer> rearcamdelayer_l, rearcamdelayer_r, rearcamdelayer_c;

    // ---- Wipers ----
    Ref<Animator> wipers_anim;
    bool wipers_on = false;
    Ref<GameObject> hd_weather_system;

    // ---- Suspension ----
    Ref<Axles> axles;  // the package's axle set (front axle first)
    int suspensions_dir = 0;
    float init_suspensionTravel = 0;

    // ---- Fuel and engine ----
    float fuel_tank_capacity = 1400;
    float current_fuel_left = 1400;
    float last_update_fuel = 0;
    float fuel_percent = 1;
    bool engine_on = true;

    // ---- Water, crashes, cruise control ----
    std::string water_particles, water_particles2;  // splash templates (resource paths)
    bool inWater = false;
    float last_update_watersplash = 0;
    float last_update_crash = 0;
    Ref<Point> current_point;
    bool cruiseControl = false;
    float cruise_speed = 0;

    // ---- Other state ----
    bool isOffroad = false;
    bool smoking_tyres = false;
    bool play_dust = false;
    Ref<Rigidbody> rigidbody;
    bool engine_brake = false;
    bool handbrake = false;
    std::string icon_minimap;  // template of the minimap marker (resource path)
    Ref<GameObject> icon_minimap_instance;
    float combine_capacity = 200;
    float combine_harvest_progress = 0;
    Ref<Animator> animator_unload_combine;
    int harvested_plant_type = 0;
    Ref<ParticleSystem> unload_particles;
    Ref<GameObject> combine_unload_point;
    bool working = false;
    float init_maxSpeed = 10;  // metres per second
    float maxSpeed = 10;

    // ---- Kind ----
    bool isCombine() const { return !isTractor && !isOther; }
    bool isTruck() const;
    // The vehicle the game drives now is this one (same roster id).
    bool IsDriven() const;

    // ---- Lights (VehicleLights) ----
    void Blinkers(int dir, bool b) { lights_.Blinkers(dir, b); }
    void TurnSignals(int dir) { lights_.TurnSignals(dir); }
    void Hazards() { lights_.Hazards(); }
    void HazardLights(bool on) { lights_.HazardLights(on); }
    void Headlights(int phase) { lights_.Headlights(phase); }
    int HeadlightSwitch() { return lights_.HeadlightSwitch(); }
    void Blitz(bool on) { lights_.Blitz(on); }
    void RearLights(bool on) { lights_.RearLights(on); }
    void StopLights(bool on) { lights_.StopLights(on); }

    // ---- Other operations ----
    void Horn(bool on);
    void SwitchMirrors(bool on);
    void Suspensions(bool lower);
    void EngineBrake(bool on);
    void Handbrake();
    void WiperSwitch();
    void SuspensionSound();
    void Repair();
    void StopMe();
    void Work(bool w);
    void Detach();
    void CruiseControl(bool on);
    void AutoDrive();
    void UnloadCombine(bool unload);
    // The grain stream starts once the unloading auger is out.
    void PourWhenOut();
    float GetCombineProgress() const;

    // ---- Helpers for the roster (engine sounds and wheel physics) ----
    // Lets the engine sound play or silences it.
    void SetEngineSounds(bool play);
    // Parked vehicles: kinematic body and wheels switched off; driven: live.
    void SetWheelsEnabled(bool on);
    // Number of wheels on the axle set, and one of them (null when gone).
    int WheelCount() const;
    WheelCollider* Wheel(int i) const;
    // Current heading (yaw) in degrees.
    float Heading() const;

    // ---- Engine callbacks ----
    void Configure(Config& cfg) override;
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    // World triggers and crashes (VehicleContacts).
    void OnTriggerEnter(Collider& other) override { contacts_.TriggerEnter(other); }
    void OnTriggerExit(Collider& other) override { contacts_.TriggerExit(other); }
    void OnCollisionEnter(const Collision& collision) override { contacts_.CollisionEnter(collision); }

private:
    Routine StopSequence();
    void SplashWater();
    void PlaceSplash(const Prefab* prefab, const Vector3& pos, const Quaternion& rot);
    void UpdateDust();
    void WipeInRain();
    void NoticeStall();
    void UpdateCombine();
    void BurnFuel();
    void UpdateExhaust();
    void ApplyEngineBrake();
    void LimitTopSpeed();

    bool wipeForRain_ = false;  // rain fell on the running machine last frame
    bool pourPending_ = false;  // unloading: the grain pours once the auger is out

    VehicleLights lights_{*this};
    VehicleContacts contacts_{*this};

    // Splash copies, reused in turn instead of piling up new ones.
    static constexpr int kSplashCopies = 16;
    std::array<Ref<GameObject>, kSplashCopies> splash_{};
    int nextSplash_ = 0;
    std::vector<ParticleSystem*> splashSystems_;  // scratch, kept to avoid allocating
};

} // namespace furrow
