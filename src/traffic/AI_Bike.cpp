/*
 * Drives a traffic bike that is reused through a pool. Initiate puts a copy into play and sets go,
 * which gates the physics step, the late update and the triggers until KillMe clears it and hands
 * the object back. In each physics step Navigate runs first, then Control turns inputTorque and
 * inputSteer into velocity, wheel forces and heading. LateUpdate turns the list of obstacles into
 * the obstacle flag, which Control reads in later physics steps, and the triggers keep count of
 * the barrier the bike is in.
 */
#include "traffic/AI_Bike.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/pool/SpawnPool.h"
#include "save/Level.h"
#include "session/Session.h"
#include "traffic/AI_TrafficBikes.h"
#include "traffic/Barrier.h"
#include "traffic/TrafficLayers.h"
#include "traffic/TrafficPool.h"
#include "traffic/TrafficTags.h"
#include "traffic/Waypoint.h"

namespace furrow {

FURROW_COMPONENT(AI_Bike)

namespace {
constexpr const char* kRiding = "scooter";
constexpr const char* kFootDown = "scooter_stop";
// Below this a look vector has no direction (a bike standing on its target).
constexpr float kTinyLook = 1e-4f;
} // namespace

void AI_Bike::Configure(Config& c) {
    c.Read("normal_max_speed", normal_max_speed);
    c.Read("slow_max_speed", slow_max_speed);
    c.Read("driver_animator", driver_animator);
    c.Read("front_trigger", front_trigger);
    c.Read("shadow", shadow);
    c.Read("engine_sound", engine_sound);
    c.Read("wheel_coll_f", wheel_coll_f);
    c.Read("wheel_coll_r", wheel_coll_r);
    c.Read("wheel_f", wheel_f);
    c.Read("wheel_f_steerable", wheel_f_steerable);
    c.Read("wheel_r", wheel_r);
    c.Read("far", far);
    c.Read("poz_spate", poz_spate);
    c.Read("stop", stop);
}

void AI_Bike::Awake() {
    rigidbody = GetComponent<Rigidbody>();
    obstacles_in_front.clear();
    obstacles_in_front.reserve(8);
    traffic::KeepSensorsOffTheRoadTriggers();
    Body();  // found now, while the pool makes its copies
}

void AI_Bike::Start() {
    int tier = Level::GetDeviceRange();
    // Tiers 0 to 2 lose the shadow object; tier 0 also has its engine sound stopped.
    if (tier <= 2)
        if (GameObject* s = shadow.get()) {
            Destroy(s);
            shadow.reset();
        }
    if (tier == 0)
        if (AudioSource* a = engine_sound.get()) a->Stop();
}

void AI_Bike::Initiate(AI_TrafficBikes* spawner, Waypoint* waypoint, Transform* centre) {
    // A reused body may still carry the motion of its previous life, so both velocities are
    // cleared before it drives again.
    if (Rigidbody* rb = rigidbody.get()) {
        rb->SetCenterOfMass({0, 0.1f, 0});
        rb->SetVelocity({});
        rb->SetAngularVelocity({});
    }
    trafficScript = spawner;
    ResetDriving(waypoint, centre);
    hw_max_speed = static_cast<float>(Random::Range(15, 25));
    ZoneLimits();
    last_prune_ = Time::time;
    // Only the reference is dropped, without BikeLeft: KillMe has already told the gate when the
    // previous life ended.
    barrier_.reset();
    SetWheels(0, 0, 0);
    if (Transform* t = wheel_f.get()) t->SetLocalEulerAngles({t->localEulerAngles().x, 0, 0});
    if (Collider* f = front_trigger.get()) f->transform()->SetLocalEulerAngles({0, 0, 0});
    // Standing at its start: the rider's foot down.
    if (Animator* a = driver_animator.get())
        if (a->HasState(kFootDown)) a->Play(kFootDown);
    Lights(lights);
    StopLights(false);
    go = true;
}

void AI_Bike::Lights(bool on) {
    lights = on;
    if (GameObject* g = far.get()) g->SetActive(on);
    if (GameObject* g = poz_spate.get()) g->SetActive(on);
}

void AI_Bike::StopLights(bool on) {
    if (GameObject* g = stop.get()) g->SetActive(on);
}

bool AI_Bike::BrakeLightShown() const {
    GameObject* g = stop.get();
    return g && g->activeSelf();
}

const char* AI_Bike::RiderState() const {
    Animator* a = driver_animator.get();
    return a ? a->currentState().c_str() : "";
}

// Gives each BikeEntered its one BikeLeft. The reference is cleared afterwards, so a second call
// does nothing and the gate's count stays balanced.
void AI_Bike::LeaveBarrier() {
    if (Barrier* b = barrier_.get()) b->BikeLeft();
    barrier_.reset();
}

void AI_Bike::KillMe() {
    if (!go) return;  // once per life
    if (Rigidbody* rb = rigidbody.get()) {
        rb->SetVelocity({});
        rb->SetAngularVelocity({});
    }
    ForgetRegulators();
    obstacles_in_front.clear();
    // A bike gone inside a gate does not keep it open.
    LeaveBarrier();
    SetWheels(0, 0, 0);
    if (AI_TrafficBikes* s = trafficScript.get()) s->DecreaseCars();
    // Cleared before the object is handed back, so a trigger or a further KillMe arriving during
    // the despawn returns at once and the spawner's count drops only once.
    go = false;
    SpawnPool* pool = traffic::Pool();
    // Without a pool, or when the pool does not take the object, it is switched off instead so
    // that it does not stay in the scene.
    if (!pool || !pool->Despawn(gameObject())) gameObject()->SetActive(false);
}

// -------------------------------------------------------------- physics step

void AI_Bike::FixedUpdate() {
    if (!go || Session::paused) return;
    Navigate({4.0f, 1.5f, 3.0f});
    // Checked again because go may have been cleared during Navigate, and a bike already handed
    // back must not be driven.
    if (!go) return;
    Control(Time::fixedDeltaTime);
}

// Only the rear wheel is driven, both wheels brake, and the rear steers opposite to the front so
// that the two turn the bike the same way.
void AI_Bike::SetWheels(float steer, float motor, float brake) {
    if (WheelCollider* f = wheel_coll_f.get()) {
        f->steerAngle = steer;
        f->motorTorque = 0;
        f->brakeTorque = brake;
    }
    if (WheelCollider* r = wheel_coll_r.get()) {
        r->steerAngle = -steer;
        r->motorTorque = motor;
        r->brakeTorque = brake;
    }
}

void AI_Bike::Control(float dt) {
    Rigidbody* rb = rigidbody.get();
    if (!rb) return;
    Transform* t = transform();
    maxSpeed_toSet = SpeedTarget();
    const Vector3 velocity = rb->velocity();
    const float s = velocity.magnitude();
    rb->SetVelocity(NextVelocity(velocity, t->forward(), inputTorque, maxSpeed_toSet, dt));

    // With an obstacle ahead the wheels keep the angle they already have and the body is not
    // turned.
    float steer = wheel_coll_f ? wheel_coll_f->steerAngle : 0;
    if (!obstacle) {
        // In zone 2 steering weakens with speed: an inputSteer of 0.5 gives 0.5 * 0.2 * 15 = 1.5
        // degrees at speed 10, but 0.5 * 1.2 * 15 = 9 degrees at speed 5. In the other zones it is
        // stronger above speed 4 than below.
        float factor = zone == 2 ? (s > 8 ? 0.2f : 1.2f) : (s > 4 ? 1.0f : 0.5f);
        wheel_steer_factor = inputSteer * factor;
        steer = wheel_steer_factor * 15.0f;
        // The whole bike leans into its way: turned toward the waypoint.
        // Standing on it there is no way to turn to: it keeps its heading.
        if (Waypoint* w = curr_waypoint.get()) {
            Vector3 look = w->transform()->position() - t->position();
            // Flattened so that a waypoint higher or lower than the bike does not pitch it up or
            // down.
            look.y = 0;
            // The squared length is compared, so 1e-4 means a distance of 0.01.
            if (look.sqrMagnitude() > kTinyLook)
                rb->MoveRotation(Quaternion::Slerp(t->rotation(), Quaternion::LookRotation(look), 2 * dt));
        }
    }
    if (inputTorque > 0) {
        SetWheels(steer, zone == 2 ? 15000.0f : 5000.0f, 0);
    } else {
        SetWheels(steer, 0, 200);
        if (zone == 2) {
            // Read again because the velocity was set earlier in this step. The extra drag takes
            // the fraction dt off it: with dt 0.02, speed 20 becomes 19.6.
            Vector3 v = rb->velocity();
            rb->SetVelocity(v - v * Mathf::Clamp01(dt));
        }
    }
    current_speed = rb->velocity().magnitude();
    Transform* p = player.get();
    // The wheels are animated only within 120 of the player; the driving itself goes on at any
    // distance.
    if (p && Vector3::Distance(p->position(), t->position()) < 120) AnimateWheels(dt, current_speed);
    Rider();
}

void AI_Bike::Rider() {
    Animator* a = driver_animator.get();
    if (!a) return;
    // The current state is tested first so that a fade is not asked for again when the rider is
    // already in the wanted pose.
    const std::string& now = a->currentState();
    if (current_speed < 1) {
        if (now == kRiding) a->CrossFade(kFootDown, 0.1f);
    } else if (now != kRiding) {
        a->CrossFade(kRiding, 0.1f);
    }
}

void AI_Bike::AnimateWheels(float dt, float speed) {
    // An angle per call, and Control calls this at most once per physics step: at speed 10 each
    // call turns the wheels by 25 degrees.
    const float spin = speed * 2.5f;
    for (const Ref<Transform>& w : {wheel_f_steerable, wheel_r})
        if (Transform* t = w.get()) t->Rotate(Vector3{spin, 0, 0});
    wheel_rotation.x = Mathf::Repeat(wheel_rotation.x + spin, 360);
    if (Transform* t = wheel_f.get()) {
        Vector3 e = t->localEulerAngles();
        // DeltaAngle takes the short way round, so the yaw does not swing through a full turn at
        // 0. From 350 toward 9 the difference is 19; with dt 0.02 the step is 4 percent of it,
        // giving 350.76.
        float yaw = e.y + Mathf::DeltaAngle(e.y, wheel_steer_factor * 15.0f) * Mathf::Clamp01(2 * dt);
        t->SetLocalEulerAngles({e.x, yaw, 0});
        wheel_rotation.y = yaw;
    }
}

// ------------------------------------------------------------ housekeeping

void AI_Bike::LateUpdate() {
    if (!go || Session::paused || !player) return;
    const float now = Time::time;
    ZoneLimits();
    if (Collider* f = front_trigger.get())
        f->transform()->SetLocalEulerAngles({0, current_speed > 1 ? inputSteer * 10.0f : 0.0f, 0});
    // A body that left without its exit being heard never holds a bike for good.
    if (now - last_prune_ >= 2) {
        last_prune_ = now;
        PruneObstacles();
    }
    // Worked out after the pruning, so an obstacle dropped just now releases the bike and its
    // brake light in this same update.
    obstacle = !obstacles_in_front.empty();
    StopLights(obstacle);
    Watch();
    if (DistanceAndLightsCheck(trafficScript ? trafficScript->main.get() : nullptr)) return;
    // The volume grows with speed and reaches its full 1 at 12.5.
    if (AudioSource* a = engine_sound.get()) a->volume = std::min(current_speed * 0.08f, 1.0f);
}

// ---------------------------------------------------------------- triggers

void AI_Bike::OnTriggerEnter(Collider& other) {
    // The shared handling comes first; the barrier is looked at only when it returns false.
    if (!go || EnterShared(other)) return;
    if (other.CompareTag(traffic::kBarrier)) {
        Barrier* b = other.GetComponent<Barrier>();
        if (!b) b = other.GetComponentInParent<Barrier>();
        // A second collider of the same barrier is not counted again. On entering a different one
        // the old barrier is left first, so the bike counts in one at a time.
        if (b && b != barrier_.get()) {
            LeaveBarrier();
            b->BikeEntered();
            barrier_ = b;
        }
    }
}

void AI_Bike::OnTriggerExit(Collider& other) {
    if (!go) return;
    ExitShared(other);
    if (other.CompareTag(traffic::kBarrier)) {
        Barrier* b = other.GetComponent<Barrier>();
        if (!b) b = other.GetComponentInParent<Barrier>();
        // Only the exit from the barrier now held counts; a late exit from an earlier one is
        // ignored, since its BikeLeft was sent when the next was entered.
        if (b && b == barrier_.get()) LeaveBarrier();
    }
}

} // namespace furrow
