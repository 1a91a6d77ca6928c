/*
 * Keeps the records shared by traffic participants: global touch counters and, for each life,
 * timers for being too far away or not moving. StartWatch must run as a life begins, since Watch
 * measures against the times and positions it set.
 */
#include "traffic/TrafficParticipant.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "traffic/TrafficTags.h"
#include <functional>
#include <vector>

namespace furrow {

namespace {
int g_collisions = 0;
int g_train_touches = 0;
long g_lives = 0;
FURROW_STATIC_RESET([] {
    g_collisions = 0;
    g_train_touches = 0;
    g_lives = 0;
})

// A still participant is one that has not gone this far from where it stood.
constexpr float kMoved = 0.5f;
} // namespace

int TrafficParticipant::Collisions() { return g_collisions; }
int TrafficParticipant::TrainTouches() { return g_train_touches; }

void TrafficParticipant::OnCollisionEnter(const Collision& c) {
    if (!go || !c.collider) return;
    // The touched collider may belong to a larger body, so the object carrying the rigidbody is
    // asked for the tag and the participant.
    Rigidbody* rb = Rigidbody::AttachedTo(*c.collider);
    GameObject* o = rb ? rb->gameObject() : c.collider->gameObject();
    if (o && o->CompareTag(traffic::kTrain)) ++g_train_touches;
    auto* other = o ? o->GetComponent<TrafficParticipant>() : nullptr;
    // Both sides hear the touch: one of them (the lower address) counts it.
    if (other && other != this && other->go && std::less<const void*>()(this, other)) ++g_collisions;
}

const Collider* TrafficParticipant::Body() const {
    if (!body_looked_) {
        // Set before the search, so a body without a solid collider is not searched again.
        body_looked_ = true;
        std::vector<Collider*> all;
        gameObject()->GetComponentsInChildren<Collider>(all, true);
        for (Collider* c : all)
            if (!c->isTrigger()) {
                body_ = c;
                break;
            }
    }
    return body_.get();
}

// Without a centre the result is -1, which Watch's test against a non-negative despawn distance
// treats as within range.
float TrafficParticipant::DistanceToPlayer() const {
    Transform* p = player.get();
    return p ? Vector3::Distance(transform()->position(), p->position()) : -1.0f;
}

void TrafficParticipant::StartWatch() {
    serial_ = ++g_lives;
    beyond_since_ = -1;
    still_since_ = standing_since_ = Time::time;
    still_at_ = standing_at_ = transform()->position();
}

void TrafficParticipant::Watch() {
    const float now = Time::time;
    float d = DistanceToPlayer();
    if (d > DespawnDistance()) {
        if (beyond_since_ < 0) beyond_since_ = now;
    } else {
        beyond_since_ = -1;
    }
    Vector3 at = transform()->position();
    // Being held also restarts this timer, unlike the standing one below. Distance is measured
    // from the stored position, not the last frame's: steps of 0.3 in one direction restart it at
    // the second, at 0.6.
    if (Held() || Vector3::Distance(at, still_at_) > kMoved) {
        still_at_ = at;
        still_since_ = now;
    }
    if (Vector3::Distance(at, standing_at_) > kMoved) {
        standing_at_ = at;
        standing_since_ = now;
    }
}

} // namespace furrow
