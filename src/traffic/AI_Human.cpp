/*
 * Walks a pedestrian back and forth between two points by moving its transform each frame, and
 * handles its fall and its return to the pool. Initiate makes the figure whole and enters it in
 * g_walking, the shared list in which walkers look for each other; KillMe and OnDisable take it
 * out. Hit sets hit but leaves go true, so a fallen pedestrian stops walking yet still gets the
 * distance check that ends its life.
 */
#include "traffic/AI_Human.h"
#include "platform/anim/Animator.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/pool/SpawnPool.h"
#include "session/Session.h"
#include "traffic/AI_TrafficHumans.h"
#include "traffic/TrafficLayers.h"
#include "traffic/TrafficPool.h"
#include <algorithm>

namespace furrow {

FURROW_COMPONENT(AI_Human)

namespace {
constexpr float kTinyLook = 1e-6f;
// Holds plain pointers without ownership, so each entry has to leave before its object goes away;
// OnDisable sees to that.
std::vector<AI_Human*> g_walking;
FURROW_STATIC_RESET([] { g_walking.clear(); })
} // namespace

const std::vector<AI_Human*>& AI_Human::Walking() { return g_walking; }

// Adding twice or removing an absent entry changes nothing, so KillMe and a following OnDisable
// can both ask for removal.
void AI_Human::Listed(bool on) {
    auto it = std::find(g_walking.begin(), g_walking.end(), this);
    if (on && it == g_walking.end()) {
        if (g_walking.capacity() == 0) g_walking.reserve(64);
        g_walking.push_back(this);
    } else if (!on && it != g_walking.end()) {
        g_walking.erase(it);
    }
}

void AI_Human::OnDisable() { Listed(false); }

void AI_Human::Configure(Config& c) {
    c.Read("speed", speed);
    c.Read("despawn_distance", despawn_distance);
    c.Read("human", human);
    c.Read("animator", animator);
    c.Read("main_collider", main_collider);
}

void AI_Human::Awake() {
    rigidbody = GetComponent<Rigidbody>();
    traffic::KeepSensorsOffTheRoadTriggers();
    Body();  // found now, while the pool makes its copies
    ragdoll_.Take(human.get());
    SetRagdoll(false);
}

void AI_Human::SetRagdoll(bool on) { ragdoll_.Set(on); }

void AI_Human::Initiate(AI_TrafficHumans* spawner, const Vector3& a, const Vector3& b, Transform* centre) {
    if (Rigidbody* rb = rigidbody.get()) {
        rb->SetVelocity({});
        rb->SetAngularVelocity({});
    }
    // Whole again: a pedestrian that fell in its last life stands up, walks
    // and can be run into.
    ragdoll_.Set(false);
    ragdoll_.Restore();
    if (Collider* c = main_collider.get()) c->SetEnabled(true);
    if (Animator* an = animator.get()) {
        an->SetEnabled(true);
        if (an->HasState("walk")) an->Play("walk");
    }
    avoid_human = false;
    waypoints = {a, b};
    trafficScript = spawner;
    player = centre;
    // Gives 0 or 1, so the first walk goes to either end at random.
    curr_wp = Random::Range(0, 2);
    hit = false;
    lastTime = Time::unscaledTime;
    StartWatch();
    go = true;
    Listed(true);
}

// A second hit in the same life is ignored. The animator is switched off before the parts are
// freed, as it would otherwise keep posing them.
void AI_Human::Hit(const Vector3& push) {
    if (!go || hit) return;
    if (Animator* an = animator.get()) an->SetEnabled(false);
    if (Collider* c = main_collider.get()) c->SetEnabled(false);
    ragdoll_.Set(true, push);
    // The body it walked with stays where it stood: with its collider off,
    // falling would take it through the ground for good.
    hit = true;
}

// A figure without ragdoll parts has no height to measure, so hit alone decides.
bool AI_Human::Upright() const {
    if (ragdoll_.Parts() == 0) return !hit;
    return !ragdoll_.on() || ragdoll_.Height(*transform()) > 0.9f;
}

void AI_Human::KillMe() {
    if (!go) return;
    if (Rigidbody* rb = rigidbody.get()) {
        rb->SetVelocity({});
        rb->SetAngularVelocity({});
    }
    if (AI_TrafficHumans* s = trafficScript.get()) s->DecreaseCars();
    go = false;
    Listed(false);
    SpawnPool* pool = traffic::Pool();
    if (!pool || !pool->Despawn(gameObject())) gameObject()->SetActive(false);
}

bool AI_Human::SomeoneAhead() const {
    const Transform* me = transform();
    const Vector3 at = me->position();
    const Vector3 fwd = me->forward();
    for (const AI_Human* other : g_walking) {
        if (other == this || !other->go || other->hit) continue;
        Vector3 d = other->transform()->position() - at;
        d.y = 0;
        // Distances are flat and compared squared, 2.56 for a reach of 1.6. Someone 1 m ahead and
        // 1 m aside counts (2 is less than 2.56); someone exactly beside or behind does not, so of
        // two in single file only the rear one steps aside.
        if (d.sqrMagnitude() < kSidestepRange * kSidestepRange && Vector3::Dot(d, fwd) > 0) return true;
    }
    return false;
}

void AI_Human::LateUpdate() {
    // The distance check runs also while paused or lying down: on the clock
    // that runs on while the game stands still.
    const float now = Time::unscaledTime;
    if (go && now - lastTime >= 3) {
        lastTime = now;
        if (DistanceToPlayer() > static_cast<float>(despawn_distance)) {
            KillMe();
            return;
        }
    }
    if (!go || Session::paused || hit) return;
    Watch();
    const float dt = Time::deltaTime;
    Transform* t = transform();
    avoid_human = SomeoneAhead();
    Quaternion rot = t->rotation();
    if (avoid_human) {
        // The target is always 30 degrees right of the present heading, so the turn goes on while
        // someone is ahead: about 3 degrees in a frame of 0.02 s.
        rot = Quaternion::Slerp(rot, Quaternion::AngleAxis(30, Vector3::up()) * rot, 5 * dt);
    } else {
        Vector3 to = waypoints[static_cast<size_t>(curr_wp)] - t->position();
        to.y = 0;
        // On the end point itself there is no way to face: keep the heading.
        if (to.sqrMagnitude() > kTinyLook) rot = Quaternion::Slerp(rot, Quaternion::LookRotation(to), 5 * dt);
    }
    // The step follows the new heading, not the straight line to the end point, so turns become
    // curves.
    Vector3 next = t->position() + (rot * Vector3::forward()) * (speed * dt);
    t->SetPositionAndRotation(next, rot);
    Vector3 end = waypoints[static_cast<size_t>(curr_wp)] - next;
    end.y = 0;
    // Height is left out, so an end point above or below the walker still counts as reached; 1 -
    // curr_wp swaps 0 and 1.
    if (end.magnitude() < 0.5f) curr_wp = 1 - curr_wp;
}

} // namespace furrow
