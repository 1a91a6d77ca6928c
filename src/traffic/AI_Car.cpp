/*
 * Runs one pooled car from spawn to return. Initiate clears what a previous life left behind and
 * sets go last; KillMe undoes the car's ties and clears go, and the update and trigger handlers do
 * nothing while it is false. In each physics step Navigate works out the steering and torque
 * inputs, then Control turns them into body velocity and wheel settings. LateUpdate follows with
 * lamps, front sensor, turn signals, distance check and engine volume. Triggers and junction hooks
 * mostly set flags and timers, which LateUpdate later shows on the lamps.
 */
#include "traffic/AI_Car.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/pool/SpawnPool.h"
#include "platform/render/scene/MeshRenderer.h"
#include "save/Level.h"
#include "session/Session.h"
#include "traffic/AI_Traffic.h"
#include "traffic/Lane.h"
#include "traffic/TrafficLayers.h"
#include "traffic/Waypoint.h"
#include <cmath>

namespace furrow {

FURROW_COMPONENT(AI_Car)

namespace {

// A time long before any game starts: "never" for the flash's 10-second wait.
constexpr float kNever = -1.0e6f;

// Needs exactly kColorCount rows: a missing row would be zero-filled and paint cars black, and an
// extra one would not compile.
constexpr float kBodyColors[AI_Car::kColorCount][3] = {
    {0.980f, 0.075f, 0.075f}, {0.275f, 0.486f, 0.980f}, {0.961f, 0.898f, 0.722f}, {0.851f, 0.961f, 0.722f},
    {0.722f, 0.961f, 0.918f}, {0.541f, 0.486f, 0.431f}, {0.941f, 0.941f, 0.941f}, {0.090f, 0.090f, 0.090f},
    {0.859f, 0.059f, 0.029f}, {0.549f, 0.549f, 0.549f},
};

void Show(const Ref<GameObject>& g, bool on) {
    if (GameObject* o = g.get()) o->SetActive(on);
}
bool Shown(const Ref<GameObject>& g) {
    GameObject* o = g.get();
    return o && o->activeSelf();
}

} // namespace

// ------------------------------------------------------------------ content

void AI_Car::Configure(Config& c) {
    c.Read("isTruck", isTruck);
    c.Read("normal_max_speed", normal_max_speed);
    c.Read("slow_max_speed", slow_max_speed);
    c.Read("front_trigger", front_trigger);
    c.Read("shadow", shadow);
    c.Read("engine_sound", engine_sound);
    c.Read("wheel_coll_fl", wheel_coll_fl);
    c.Read("wheel_coll_fr", wheel_coll_fr);
    c.Read("wheel_coll_rl", wheel_coll_rl);
    c.Read("wheel_coll_rr", wheel_coll_rr);
    c.Read("wheel_fl", wheel_fl);
    c.Read("wheel_fr", wheel_fr);
    c.Read("wheel_fl_steerable", wheel_fl_steerable);
    c.Read("wheel_fr_steerable", wheel_fr_steerable);
    c.Read("wheel_rl", wheel_rl);
    c.Read("wheel_rr", wheel_rr);
    c.Read("wheel_rl2", wheel_rl2);
    c.Read("wheel_rr2", wheel_rr2);
    c.Read("farL", farL);
    c.Read("farR", farR);
    c.Read("poz_spate0", poz_spate0);
    c.Read("poz_spate1", poz_spate1);
    c.Read("stop0", stop0);
    c.Read("stop1", stop1);
    c.Read("blinkers_left", blinkers_left);
    c.Read("blinkers_right", blinkers_right);
    if (blinkers_left.size() != blinkers_right.size()) c.Error("blinkers_left and blinkers_right differ in length");
    c.Read("layermaskFLash", layermaskFLash);
    c.Read("trailer_spawn", trailer_spawn);
    c.Read("paint", paint);
}

// The index is clamped rather than rejected: -3 gives the first colour and 40 the last.
Color AI_Car::BodyColor(int i) {
    const float* c = kBodyColors[Mathf::Clamp(i, 0, kColorCount - 1)];
    return Color(c[0], c[1], c[2], 1);
}

Color AI_Car::GetRandomColor() { return BodyColor(Random::Range(0, kColorCount)); }

// ---------------------------------------------------------------- lifecycle

void AI_Car::Awake() {
    rigidbody = GetComponent<Rigidbody>();
    obstacles_in_front.clear();
    obstacles_in_front.reserve(16);
    traffic::KeepSensorsOffTheRoadTriggers();
    Body();  // found now, while the pool makes its copies
}

// Weak devices shed costs in two stages: at tier 1 and below the shadow object goes, at tier 0 and
// below the engine sound stops too. Both are properties of the copy, so doing it once in Start is
// enough for its later lives.
void AI_Car::Start() {
    int tier = Level::GetDeviceRange();
    if (tier <= 1)
        if (GameObject* s = shadow.get()) {
            Destroy(s);
            shadow.reset();
        }
    if (tier <= 0)
        if (AudioSource* a = engine_sound.get()) a->Stop();
}

void AI_Car::Initiate(AI_Traffic* spawner, Waypoint* waypoint, Transform* centre, bool truck) {
    if (Rigidbody* rb = rigidbody.get()) {
        rb->SetCenterOfMass(isTruck ? Vector3(0, 0.1f, 1) : Vector3(0, 0.1f, 0));
        rb->SetVelocity({});
        rb->SetAngularVelocity({});
    }
    trafficScript = spawner;
    avarii = false;
    ResetDriving(waypoint, centre);
    isTruck = truck;
    // Range leaves out its upper bound, so a car draws a whole number from 15 to 24. The draw
    // comes before ZoneLimits so that the limits are worked out with this life's value.
    hw_max_speed = truck ? 11.0f : static_cast<float>(Random::Range(15, 25));
    ZoneLimits();

    // Nothing of a previous life: no blinking, no flash, timers from now.
    const float now = Time::time;
    blinking_left = blinking_right = stop_blinking = false;
    flashuri = false;
    last_update_blinkers = last_update_startblinkers = now;
    // Unlike the other timers these start far in the past, so the "more than 10 seconds ago" test
    // in FrontCheck already passes and a fresh car may flash at once.
    last_update_flashuri = last_update_flashuri2 = kNever;
    last_update_front_triggers = now;
    SetWheels(0, 0, 0);
    // AnimateWheels only eases the pivots toward their target, so without this a reused car would
    // appear with its wheels still turned from its last life.
    for (const Ref<Transform>& w : {wheel_fl, wheel_fr})
        if (Transform* t = w.get()) t->SetLocalEulerAngles({t->localEulerAngles().x, 0, 0});
    if (Collider* f = front_trigger.get()) f->transform()->SetLocalEulerAngles({0, 0, 0});

    // The colour is drawn once, outside the loop, so that all panels of one car match.
    if (!paint.empty()) {
        Color c = GetRandomColor();
        for (auto& r : paint)
            if (MeshRenderer* m = r.get()) m->SetColor(c);
    }
    // Puts the lamp objects back in step with the stored state: a car returned to the pool in the
    // middle of a flash may have its headlamps showing something else.
    Lights(lights);
    StopLights(false);
    ShowBlinkers(false, false);
    go = true;
}

// Everything that ties the car to others is let go before the pool gets it: held regulators,
// obstacles, the trailer and the spawner's count. go is cleared ahead of Despawn, so a handler
// that runs during the return already sees a car out of service. Without a pool, or if the pool
// refuses the object, it is just deactivated.
void AI_Car::KillMe() {
    if (!go) return;  // once per life: a dead end and a despawn in one step return it once
    if (Rigidbody* rb = rigidbody.get()) {
        rb->SetVelocity({});
        rb->SetAngularVelocity({});
    }
    ForgetRegulators();
    obstacles_in_front.clear();
    ReleaseTrailer();
    SetWheels(0, 0, 0);
    if (AI_Traffic* s = trafficScript.get()) s->DecreaseCars();
    go = false;
    SpawnPool* pool = SpawnPool::Find("Traffic");
    if (!pool || !pool->Despawn(gameObject())) gameObject()->SetActive(false);
}

// Does nothing for a null object or one without a rigidbody; otherwise a trailer already attached
// is released first, so the car holds one at most. The joint sits on the car at trailer_spawn,
// converted to the car's local space, or at the car's origin if there is no such point. Twist
// about the x axis is limited to 20 degrees each way, the first swing to 120, and the second gets
// none.
void AI_Car::AttachTraier(GameObject* trailerObject) {
    Rigidbody* trb = trailerObject ? trailerObject->GetComponent<Rigidbody>() : nullptr;
    if (!trb) return;
    ReleaseTrailer();
    trailer = trb;
    CharacterJoint* j = gameObject()->AddComponent<CharacterJoint>();
    Transform* spawn = trailer_spawn.get();
    j->SetAnchor(spawn ? transform()->InverseTransformPoint(spawn->position()) : Vector3{});
    j->SetAxis({1, 0, 0});
    j->SetSwingAxis({0, 1, 0});
    j->SetAutoConfigureConnectedAnchor(true);
    j->SetSwing1Limit({120, 0, 0});
    j->SetSwing2Limit({0, 0, 0});
    j->SetLowTwistLimit({-20, 0, 0});
    j->SetHighTwistLimit({20, 0, 0});
    j->SetConnectedBody(trb);
    trailer_joint = j;
}

// The joint is disabled and dropped before the trailer goes back to the pool, so a pooled trailer
// is not left tied to this car. Both references are reset, which makes a second call, or a call
// without a trailer, do nothing.
void AI_Car::ReleaseTrailer() {
    if (CharacterJoint* j = trailer_joint.get()) {
        j->SetEnabled(false);
        Destroy(j);
    }
    trailer_joint.reset();
    if (Rigidbody* t = trailer.get()) {
        t->SetVelocity({});
        t->SetAngularVelocity({});
        SpawnPool* pool = SpawnPool::Find("Traffic");
        if (!pool || !pool->Despawn(t->gameObject())) t->gameObject()->SetActive(false);
    }
    trailer.reset();
}

// ------------------------------------------------------------------ lamps

void AI_Car::Lights(bool on) {
    // Remembered because FlashSequence restores the headlamps from it and FrontCheck starts a
    // flash only while it is false.
    lights = on;
    Show(farL, on);
    Show(farR, on);
    Show(poz_spate0, on);
    Show(poz_spate1, on);
}

void AI_Car::StopLights(bool on) {
    Show(stop0, on);
    Show(stop1, on);
}

void AI_Car::ShowBlinkers(bool left, bool right) {
    for (auto& b : blinkers_left) Show(b, left);
    for (auto& b : blinkers_right) Show(b, right);
}

// Also cancels a pending stop. If a stop was asked for at second 10 and a new signal starts at 12,
// the old countdown would otherwise put it out at 13.
void AI_Car::BlinkTo(int dir) {
    blinking_left = dir < 0;
    blinking_right = dir > 0;
    stop_blinking = false;
}

// Values other than -1, 0 and 1 are ignored. A 0 leaves the blink flags alone and only starts the
// countdown that LateUpdate completes.
void AI_Car::TurnSignals(int dir) {
    if (dir == 1 || dir == -1) {
        BlinkTo(dir);
    } else if (dir == 0) {
        stop_blinking = true;
        last_update_startblinkers = Time::time;
    }
}

// Reads the lamp objects, not the lights flag, so the answer follows a running flash. A missing
// lamp counts as dark.
bool AI_Car::HeadlightsShown() const { return Shown(farL) && Shown(farR); }
bool AI_Car::BrakeLightsShown() const { return Shown(stop0) && Shown(stop1); }
// The first lamp speaks for its side, because ShowBlinkers switches a whole side together.
bool AI_Car::LeftBlinkersShown() const { return !blinkers_left.empty() && Shown(blinkers_left[0]); }
bool AI_Car::RightBlinkersShown() const { return !blinkers_right.empty() && Shown(blinkers_right[0]); }

// -------------------------------------------------------------- navigation

void AI_Car::OnBranchDrawn(Waypoint* target) {
    // The blink check toward the branch: a turn slows the car to a creep and
    // sets the signal on its side.
    float r = Lateral(*transform(), target->transform()->position());
    // Negative is left, positive right. An offset of -2 signals left and slows the car, while 1.0
    // is taken as straight on and leaves any earlier signal and slowdown as they were.
    if (r < -1.5f) {
        slowdown_on_intersection = true;
        BlinkTo(-1);
    } else if (r > 1.5f) {
        slowdown_on_intersection = true;
        BlinkTo(1);
    }
}

// The signal outlives the junction by 3 seconds. The slowdown, and with it the brake lights, lasts
// until the same countdown ends in LateUpdate.
void AI_Car::OnJunctionTaken() {
    stop_blinking = true;
    last_update_startblinkers = Time::time;
}

void AI_Car::FixedUpdate() {
    if (!go || Session::paused) return;
    Navigate({5.0f, 3.5f, 4.0f});
    // Navigate can end this life at a dead end; without the second test Control would put speed
    // and torque on a car already returned to the pool.
    if (!go) return;
    Control(Time::fixedDeltaTime);
}

// Only the front pair is steered, driven and braked; the rear colliders get nothing from here.
void AI_Car::SetWheels(float steer, float motor, float brake) {
    for (const Ref<WheelCollider>& w : {wheel_coll_fl, wheel_coll_fr})
        if (WheelCollider* wc = w.get()) {
            wc->steerAngle = steer;
            wc->motorTorque = motor;
            wc->brakeTorque = brake;
        }
}

void AI_Car::Control(float dt) {
    Rigidbody* rb = rigidbody.get();
    if (!rb) return;
    maxSpeed_toSet = SpeedTarget();
    const Vector3 velocity = rb->velocity();
    const float s = velocity.magnitude();
    rb->SetVelocity(NextVelocity(velocity, transform()->forward(), inputTorque, maxSpeed_toSet, dt));

    // Steering: while something is in front the wheels keep their angle.
    float steer = wheel_coll_fl ? wheel_coll_fl->steerAngle : 0;
    if (!obstacle) {
        // Fast cars steer less sharply. With inputSteer at 1, zone 2 gives 3 degrees above speed 8
        // and 18 below; elsewhere it is 15 degrees above speed 4 and 7.5 below.
        float factor = zone == 2 ? (s > 8 ? 0.2f : 1.2f) : (s > 4 ? 1.0f : 0.5f);
        wheel_steer_factor = inputSteer * factor;
        steer = wheel_steer_factor * 15.0f;
    }
    // Only the sign of inputTorque matters here; the wheel torque itself is fixed by the zone.
    if (inputTorque > 0) {
        SetWheels(steer, zone == 2 ? 15000.0f : 7000.0f, 0);
    } else {
        SetWheels(steer, 0, 50);
        if (zone == 2) {
            Vector3 v = rb->velocity();
            // Extra drag in zone 2, a share dt of the speed per step: with a step of 0.02, a speed
            // of 20 drops to 19.6. The clamp keeps a long step from reversing the car.
            rb->SetVelocity(v - v * Mathf::Clamp01(dt));
        }
    }
    // Read back after the changes above, since the wheel spin and the engine volume follow this
    // value.
    current_speed = rb->velocity().magnitude();
    Transform* p = player.get();
    if (p && Vector3::Distance(p->position(), transform()->position()) < 120) AnimateWheels(dt, current_speed);
}

void AI_Car::AnimateWheels(float dt, float speed) {
    // Degrees per call, not scaled by dt, so the visible spin rate depends on the length of the
    // physics step.
    const float spin = speed * 2.5f;
    for (const Ref<Transform>& w : {wheel_fl_steerable, wheel_fr_steerable, wheel_rl, wheel_rr, wheel_rl2, wheel_rr2})
        if (Transform* t = w.get()) t->Rotate(Vector3{spin, 0, 0});
    wheel_rotation.x = Mathf::Repeat(wheel_rotation.x + spin, 360);
    const float target = wheel_steer_factor * 15.0f;
    for (const Ref<Transform>& w : {wheel_fl, wheel_fr})
        if (Transform* t = w.get()) {
            Vector3 e = t->localEulerAngles();
            // Closes a share 2 * dt of the remaining angle, the short way round. From a yaw of 350
            // to a target of 15 the difference is +25, so with dt 0.02 the wheel moves to 351
            // instead of swinging back through 180.
            float yaw = e.y + Mathf::DeltaAngle(e.y, target) * Mathf::Clamp01(2 * dt);
            t->SetLocalEulerAngles({e.x, yaw, 0});
            wheel_rotation.y = yaw;
        }
}

// ------------------------------------------------------------ housekeeping

void AI_Car::FlashSequence(float now) {
    if (!flashuri) return;
    float t = now - last_update_flashuri2;
    bool on;
    if (t > 1.2f) {
        flashuri = false;
        on = lights;  // back to what the lamps show by day or night
    } else {
        on = !(t > 0.2f && t < 1.0f);
    }
    Show(farL, on);
    Show(farR, on);
}

void AI_Car::FrontCheck(float now) {
    Collider* front = front_trigger.get();
    // A car that has not flashed for a while flashes its lamps at the player
    // coming the other way close in front of it. The cheap tests go first:
    // the ray is cast only when its answer would make the car flash.
    if (!lights && front && now - last_update_flashuri > 10) {
        // Headings compared the short way round: 359 and 1 degrees are 2 apart.
        Transform* p = player.get();
        float mine = transform()->eulerAngles().y;
        // Without a player the headings are equal, the difference is 0 and no flash starts.
        float theirs = p ? p->eulerAngles().y : mine;
        Transform* ft = front->transform();
        RaycastHit hit;
        if (std::fabs(Mathf::DeltaAngle(mine, theirs)) > 150 &&
            Physics::Raycast(ft->position(), ft->forward(), hit, 6, layermaskFLash, QueryTriggerInteraction::Ignore)) {
            // One stamp starts the 10-second wait, the other times the flash sequence.
            last_update_flashuri = last_update_flashuri2 = now;
            flashuri = true;
        }
    }
    // The front trigger turns with the steering; left alone while the
    // steering holds, so that physics has no moved part to look at.
    if (front) {
        Transform* ft = front->transform();
        const Vector3 turn{0, inputSteer * 10.0f, 0};
        if (!(Quaternion::Euler(turn).normalized() == ft->localRotation())) ft->SetLocalEulerAngles(turn);
    }
    // Refreshed once per frame; Control reads it in later physics steps to hold the steering.
    obstacle = !obstacles_in_front.empty();
    StopLights(obstacle || slowdown_on_intersection);
}

// A cycle of 0.75 s, dark for the first 0.35 and lit for the rest. Hazards win over a turn signal.
// With no signal the lamps are left untouched, so whoever ends the blinking must also switch them
// off, as LateUpdate does.
void AI_Car::Blinkers(float now) {
    float t = now - last_update_blinkers;
    bool lit = t > 0.35f;
    if (t >= 0.75f) last_update_blinkers = now;
    if (avarii) ShowBlinkers(lit, lit);
    else if (blinking_left) ShowBlinkers(lit, false);
    else if (blinking_right) ShowBlinkers(false, lit);
}

void AI_Car::LateUpdate() {
    if (!go || Session::paused || !player) return;
    const float now = Time::time;
    ZoneLimits();
    FlashSequence(now);
    FrontCheck(now);
    if (now - last_update_front_triggers >= 2) {
        last_update_front_triggers = now;
        PruneObstacles();
    }
    Blinkers(now);
    // The end of the countdown also lifts the junction slowdown, so the car may pick up speed
    // again.
    if (stop_blinking && now - last_update_startblinkers >= 3) {
        blinking_left = blinking_right = stop_blinking = false;
        ShowBlinkers(avarii, avarii);
        slowdown_on_intersection = false;
    }
    Watch();
    if (DistanceAndLightsCheck(trafficScript ? trafficScript->main.get() : nullptr)) return;
    // Volume grows with speed: 0.4 at speed 5, full from 12.5 on.
    if (AudioSource* a = engine_sound.get()) a->volume = std::min(current_speed * 0.08f, 1.0f);
}

// ---------------------------------------------------------------- triggers

void AI_Car::OnTriggerEnter(Collider& other) {
    // What EnterShared handles stops here, so the blink tags are compared only for the remaining
    // triggers.
    if (!go || EnterShared(other)) return;
    const std::string& tag = other.tag();
    if (tag == "traffic_blinkL") {
        BlinkTo(-1);
    } else if (tag == "traffic_blinkR") {
        BlinkTo(1);
    } else if (tag == "traffic_blinkStop") {
        stop_blinking = true;
        last_update_startblinkers = Time::time;
    }
}

void AI_Car::OnTriggerExit(Collider& other) {
    if (!go) return;
    ExitShared(other);
}

void AI_Car::OnCollisionEnter(const Collision& c) {
    TrafficParticipant::OnCollisionEnter(c);
    // Within this class only Initiate clears the hazards, so they blink for the rest of this life.
    if (go && c.collider && c.collider->CompareTag(traffic::kPlayerCarTag)) avarii = true;
}

} // namespace furrow
