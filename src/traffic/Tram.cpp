/*
 * Drives a vehicle round a closed loop of points, working out its pose itself at each physics
 * step. Start copies the points and sets go, without which neither update runs. LateUpdate casts a
 * ray ahead and the trigger callbacks remember the light being approached; FixedUpdate reads both
 * to choose between driving and braking, then turns, moves and measures how far it is from the
 * loop. A pause skips both updates, so speed and target point are kept.
 */
#include "traffic/Tram.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "session/Session.h"
#include "traffic/Semafor.h"
#include "traffic/TrafficDriver.h"
#include "traffic/TrafficTags.h"
#include <algorithm>
#include <cmath>

namespace furrow {

FURROW_COMPONENT(Tram)

void Tram::Configure(Config& c) {
    c.Read("waypoints", waypoints);
    c.Read("currentWaypoint", currentWaypoint);
    c.Read("maxSpeed_toSet", maxSpeed_toSet);
    c.Read("ray_F", ray_F);
    c.Read("myLayerMask", myLayerMask);
    c.Read("avoidObs", avoidObs);
    if (waypoints.size() < 3) c.Error("waypoints: a loop needs three points or more");
    if (currentWaypoint < 0 || currentWaypoint >= static_cast<int>(waypoints.size()))
        c.Error("currentWaypoint: not a point of the loop");
}

void Tram::Awake() { rigidbody = GetComponent<Rigidbody>(); }

void Tram::Start() {
    // Positions are copied once, so points moved later do not change the loop. Unset references
    // are left out, which is why the count is tested again before go is set.
    points_.clear();
    for (const Ref<Transform>& w : waypoints)
        if (Transform* t = w.get()) points_.push_back(t->position());
    height_ = transform()->position().y;
    if (Rigidbody* rb = rigidbody.get()) {
        rb->SetCenterOfMass({0, 0.1f, 0});
        rb->SetVelocity({});
        rb->SetAngularVelocity({});
    }
    last_update_init = Time::time;
    go = Count() >= 3;
}

Vector3 Tram::Point(int i) const { return points_[static_cast<size_t>(i)]; }

// Each segment, the closing one included, is levelled to p's height, and t is clamped so that the
// nearest spot stays between its ends. With a at (0, 0), b at (10, 0) and p at (4, 3) on the
// level, t is 40 / 100 = 0.4 and the distance is 3.
float Tram::DistanceToLoop(const Vector3& p) const {
    float best = Mathf::Infinity;
    for (int i = 0; i < Count(); ++i) {
        Vector3 a = Point(i), b = Point((i + 1) % Count());
        a.y = b.y = p.y;
        const Vector3 ab = b - a;
        const float l2 = ab.sqrMagnitude();
        const float t = l2 > 0 ? std::clamp(Vector3::Dot(p - a, ab) / l2, 0.0f, 1.0f) : 0.0f;
        best = std::min(best, Vector3::Distance(p, a + ab * t));
    }
    return best;
}

void Tram::FixedUpdate() {
    if (!go || Session::paused) return;
    const float dt = Time::fixedDeltaTime;
    Transform* t = transform();

    // Toward the point it drives to, at its own height, in its own frame.
    inputSteer = TrafficDriver::Lateral(*t, Point(currentWaypoint));
    if (SemaforPart* s = semafor.get()) {
        // Once seen green, the light is dropped and no longer read, unless a light's trigger is
        // entered again.
        if (s->isOn) {
            inputTorque = 1;
            semafor.reset();
        } else {
            inputSteer = inputTorque = 0;
        }
    } else {
        inputTorque = obstacle ? 0.0f : 1.0f;
    }
    const Vector3 me = t->position();
    const Vector3 wp = Point(currentWaypoint);
    const Vector3 v = t->InverseTransformPoint({wp.x, me.y, wp.z});
    // The first test ignores height, so a point well above or below the tram can still be reached.
    if (v.magnitude() < 1 || Vector3::Distance(me, wp) < 2) {
        if (++currentWaypoint >= Count()) {
            // Round the loop: on to the first point again, from where it is.
            currentWaypoint = 0;
            ++laps_;
        }
    }

    // Speed: eased toward the limit while it may drive, a fast stop otherwise.
    if (inputTorque > 0 && !obstacle) speed_ += (maxSpeed_toSet - speed_) * Mathf::Clamp01(0.5f * dt);
    else speed_ += (0.0001f - speed_) * Mathf::Clamp01(6.5f * dt);
    // Easing toward 0.0001 never arrives at zero, so the remainder is cut off here. With a step of
    // 0.02 s, braking takes 13% of the speed: 5 becomes about 4.35.
    if (speed_ < 0.001f) speed_ = 0;

    // Heading: by inputSteer degrees a step, from a second after the start.
    Quaternion rot = t->rotation();
    // avoidObs stops only the turning; the tram still moves along its heading.
    if (!avoidObs && Time::time - last_update_init > 1)
        rot = Quaternion::AngleAxis(inputSteer, Vector3::up()) * rot;
    Vector3 forward = rot * Vector3::forward();
    forward.y = 0;
    if (forward.sqrMagnitude() > 1e-8f) rot = Quaternion::LookRotation(forward);
    Vector3 next = me + rot * Vector3::forward() * (speed_ * dt);
    // The height taken in Start is put back at each step, so the tram cannot drift up or down.
    next.y = height_;
    if (Rigidbody* rb = rigidbody.get(); rb && rb->isKinematic()) {
        rb->MovePosition(next);
        rb->MoveRotation(rot);
    } else {
        t->SetPositionAndRotation(next, rot);
    }
    straying_ = std::max(straying_, DistanceToLoop(next));
}

void Tram::LateUpdate() {
    if (!go || Session::paused) return;
    Transform* from = ray_F.get();
    if (!from) from = transform();
    RaycastHit hit;
    // Cast once a frame; physics steps before the next cast reuse the answer.
    obstacle = Physics::Raycast(from->position(), from->forward(), hit, 6, myLayerMask, QueryTriggerInteraction::Ignore);
}

void Tram::OnTriggerEnter(Collider& other) {
    // Either tag is accepted because FixedUpdate decides from isOn, which may change while the
    // tram waits.
    if (other.CompareTag(traffic::kLightOn) || other.CompareTag(traffic::kLightOff))
        semafor = other.GetComponent<SemaforPart>();
}

void Tram::OnCollisionEnter(const Collision& c) {
    if (!c.collider) return;
    // A collider may sit on a child, so the participant is looked for on the object that carries
    // the rigidbody.
    Rigidbody* rb = Rigidbody::AttachedTo(*c.collider);
    GameObject* o = rb ? rb->gameObject() : c.collider->gameObject();
    if (o && o->GetComponent<TrafficParticipant>()) ++touches_;
}

void Tram::OnTriggerExit(Collider& other) {
    if (other.CompareTag(traffic::kLightOn) || other.CompareTag(traffic::kLightOff)) semafor.reset();
}

} // namespace furrow
