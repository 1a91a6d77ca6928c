/*
 * Puts traffic on the road around a centre: every two seconds a pass goes through the waypoint
 * list and keeps points that lie inside a distance ring, win a direction coin and have nothing
 * close by. What survives goes to SpawnOn, supplied by the derived spawner, which can fetch a body
 * through Take and TakeObject. Live and Limit, also supplied there, are asked again at each turn,
 * so a pass ends once the population is full. Nothing spawns until player is set.
 */
#include "traffic/TrafficSpawner.h"
#include "platform/core/Config.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/pool/SpawnPool.h"
#include "session/Session.h"
#include "platform/math/Mathf.h"
#include "traffic/TrafficLayers.h"
#include "traffic/TrafficParticipant.h"
#include "traffic/TrafficPool.h"
#include "traffic/TrafficTags.h"
#include "traffic/Waypoint.h"
#include <algorithm>

namespace furrow {

void TrafficSpawner::Configure(Config& c) {
    c.Read("waypoints", waypoints);
    c.Read("minimumDistance", minimumDistance);
    c.Read("maximumDistance", maximumDistance);
}

void TrafficSpawner::Awake() { near_.reserve(64); }

// The waypoint is turned before the spawn because the body is given its rotation.
GameObject* TrafficSpawner::TakeObject(const std::string& name, Waypoint& w) {
    FaceSuccessor(w);
    SpawnPool* pool = SpawnPool::Find("Traffic");
    if (!pool || !player) return nullptr;
    Transform* at = w.transform();
    return pool->Spawn(name, at->position() + Vector3(0, 0.2f, 0), at->rotation());
}

// Take returns an object without the wanted component here, so that it does not stay out of the
// pool.
void TrafficSpawner::GiveBack(GameObject* go) {
    SpawnPool* pool = SpawnPool::Find("Traffic");
    if (pool) pool->Despawn(go);
}

bool TrafficSpawner::CheckSomethingNear(const Waypoint& w, bool highway) {
    // The front sensors and the road's triggers carry no tags: leave them out.
    constexpr int mask = ~((1 << traffic::kSensorLayer) | (1 << traffic::kRoadTriggerLayer));
    int n = Physics::OverlapSphereNonAlloc(w.transform()->position(), highway ? 30.0f : 15.0f, near_, mask,
                                           QueryTriggerInteraction::Ignore);
    for (int i = 0; i < n; ++i) {
        const Collider* c = near_[static_cast<size_t>(i)];
        if (c->CompareTag(traffic::kTrafficTag) || c->CompareTag(traffic::kPlayerCarTag) || c->CompareTag(traffic::kTrain))
            return true;
    }
    // Nor near a level crossing while it is shut: a car put between its stop
    // line and the rails would drive on into the train.
    n = Physics::OverlapSphereNonAlloc(w.transform()->position(), highway ? 30.0f : 15.0f, near_,
                                       1 << traffic::kRoadTriggerLayer, QueryTriggerInteraction::Collide);
    for (int i = 0; i < n; ++i)
        if (near_[static_cast<size_t>(i)]->CompareTag(traffic::kCrossingStop)) return true;
    return false;
}

// The coin is drawn before any test, so each call costs one random number whatever the result.
// With the centre 250 m from the waypoint and 240 m from its successor, heads accepts and tails
// refuses.
bool TrafficSpawner::DirectionCoin(const Waypoint& w) {
    bool heads = Random::Range(0, 2) == 0;
    const Waypoint* n = w.Next(0);
    GameObject* p = player.get();
    if (!n || !p) return false;
    Vector3 centre = p->transform()->position();
    float dw = Vector3::Distance(centre, w.transform()->position());
    float dn = Vector3::Distance(centre, n->transform()->position());
    return heads ? dw > dn : dw < dn;
}

void TrafficSpawner::FaceSuccessor(Waypoint& w) {
    Waypoint* n = w.Next(0);
    if (!n) return;
    Vector3 d = n->transform()->position() - w.transform()->position();
    d.y = 0;
    // A successor straight above or below gives no level direction to face, so the waypoint keeps
    // its rotation.
    if (d.sqrMagnitude() > 1e-8f) w.transform()->SetRotation(Quaternion::LookRotation(d));
}

void TrafficSpawner::SpawnRecord::Add(float distance, float margin) {
    // The first spawn sets all three values; compared with the initial zeros, nearest could never
    // rise above 0.
    if (count == 0) {
        nearest = farthest = distance;
        clearance_margin = margin;
    } else {
        nearest = std::min(nearest, distance);
        farthest = std::max(farthest, distance);
        clearance_margin = std::min(clearance_margin, margin);
    }
    ++count;
}

// Gives infinity when no live tagged body is out, which makes the margin infinite too.
float TrafficSpawner::NearestBody(const Vector3& spot) {
    float best = Mathf::Infinity;
    traffic::ForEachOut<TrafficParticipant>([&](TrafficParticipant& p) {
        const Collider* body = p.go ? p.Body() : nullptr;
        if (body && body->CompareTag(traffic::kTrafficTag))
            best = std::min(best, Vector3::Distance(spot, body->ClosestPoint(spot)));
    });
    return best;
}

void TrafficSpawner::Pass(float minDist, float maxDist, bool skip) {
    GameObject* p = player.get();
    if (!p) return;
    const Vector3 centre = p->transform()->position();
    const int count = static_cast<int>(waypoints.size());
    for (int i = 0; i < count && Live() < Limit(); ++i) {
        Waypoint* w = waypoints[static_cast<size_t>(i)].get();
        if (!w || w->IsDeadEnd()) continue;
        bool coin = DirectionCoin(*w);
        float d = Vector3::Distance(centre, w->transform()->position());
        if (minDist < d && d < maxDist && coin && !CheckSomethingNear(*w, w->highway_start)) {
            const Vector3 spot = w->transform()->position();
            // Measured before SpawnOn, or the new body could count as its own neighbour. A body 18
            // m away gives a margin of 3 on an ordinary waypoint.
            const float margin = NearestBody(spot) - (w->highway_start ? 30.0f : 15.0f);
            int before = Live();
            SpawnOn(*w);
            // SpawnOn returns nothing and may fail to get a body, so a spawn is recorded only if
            // Live rose.
            if (Live() > before) (skip ? passes : first_fill).Add(d, margin);
        }
        if (skip) {
            int s = Random::Range(3, 10);
            // With 20 waypoints, i = 10 and s = 5 lead to 16, as the loop adds one more. From 16
            // even a skip of 3 would reach 19, so the last points are tried one by one.
            if (i + s < count - 1) i += s;
        }
    }
}

void TrafficSpawner::LateUpdate() {
    if (Time::time - last_update <= 2.0f) return;
    // The timer restarts even while spawning is off.
    last_update = Time::time;
    if (spawning) PeriodicPass();
}

void TrafficSpawner::PeriodicPass() {
    if (Session::paused || Live() >= Limit() || !player) return;
    Pass(minimumDistance, maximumDistance, true);
}

} // namespace furrow
