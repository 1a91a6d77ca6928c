/*
 * Fills sidewalk segments with pooled pedestrians and knocks one over when a hit event names it.
 * Go stores the player and the limit, then runs the first pass; LateUpdate repeats the pass with
 * the wider ring. Pass picks the segments and Place takes the pedestrian from the pool, while
 * SpawnOn reaches Place directly for a chosen segment and model. The count totalHumans rises in
 * Place, falls in DecreaseCars and stops the passes at maxHumans.
 */
#include "traffic/AI_TrafficHumans.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "save/Level.h"
#include "session/Events.h"
#include "session/GameEvents.h"
#include "session/Session.h"
#include "traffic/AI_Human.h"
#include "traffic/TrafficLayers.h"
#include "traffic/TrafficPool.h"
#include <algorithm>

namespace furrow {

FURROW_COMPONENT(AI_TrafficHumans)

namespace {
const std::vector<std::string>& HumanNames() {
    static const std::vector<std::string> names = traffic::TemplateNames("TrafficHuman", 6);
    return names;
}
} // namespace

void AI_TrafficHumans::Configure(Config& c) {
    c.Read("waypoints", waypoints);
    c.Read("minimumDistance", minimumDistance);
    c.Read("maximumDistance", maximumDistance);
}

void AI_TrafficHumans::Awake() {
    near_.reserve(32);
    Events<PedestrianHit>::Subscribe<&AI_TrafficHumans::OnPedestrianHit>(this);
}

void AI_TrafficHumans::OnDestroy() { Events<PedestrianHit>::Unsubscribe(this); }

void AI_TrafficHumans::OnPedestrianHit(const PedestrianHit& e) {
    if (e.at_crossing || !e.touched) return;
    // The touched collider may sit on a child of the pedestrian, so the search goes up through the
    // parents. A vehicle velocity of (10, 0, 0) gives a push of (8, 1.5, 0).
    AI_Human* h = e.touched->GetComponentInParent<AI_Human>();
    // Knocked over with most of the vehicle's speed, and up off the ground a little.
    if (h && h->go) h->Hit(e.velocity * 0.8f + Vector3(0, 1.5f, 0));
}

void AI_TrafficHumans::Go(Session* m, GameObject* playerObject, float minDist, float maxDist) {
    main = m;
    player = playerObject;
    minimumDistance = minDist;
    maximumDistance = maxDist;
    int tier = Level::GetDeviceRange();
    // Any other tier keeps maxHumans as it was, 2 by default.
    if (tier == 2) maxHumans = 10;
    else if (tier == 3) maxHumans = 15;
    if (SpawnPool* pool = traffic::Pool())
        for (const std::string& name : HumanNames()) pool->Reserve(name, maxHumans);
    // Last, because the pass reads the player and maxHumans set above.
    SpawnAroundPlayer();
}

void AI_TrafficHumans::SpawnAroundPlayer() {
    if (spawning) Pass(15, 50);
}

bool AI_TrafficHumans::CheckSomethingNear(const Vector3& p) {
    int n = Physics::OverlapSphereNonAlloc(p, 5.0f, near_, 1 << traffic::kPedestrianLayer, QueryTriggerInteraction::Ignore);
    // Being on the pedestrian layer is not enough: a hit must also carry the human tag to block
    // the spot.
    for (int i = 0; i < n; ++i)
        if (near_[static_cast<size_t>(i)]->CompareTag(traffic::kHumanTag)) return true;
    return false;
}

void AI_TrafficHumans::Pass(float minDist, float maxDist) {
    GameObject* centre = player.get();
    SpawnPool* pool = traffic::Pool();
    if (!centre || !pool) return;
    const Vector3 c = centre->transform()->position();
    // Two points make a segment, so with 5 waypoints the pairs 0-1 and 2-3 are used and point 4 is
    // ignored. The limit is tested before each segment, so those early in the list are served
    // first.
    for (size_t i = 0; i + 1 < waypoints.size() && totalHumans < maxHumans; i += 2) {
        Transform* ta = waypoints[i].get();
        Transform* tb = waypoints[i + 1].get();
        if (!ta || !tb) continue;
        Vector3 a = ta->position(), b = tb->position();
        float d = Vector3::Distance(c, a);
        // Only the first end is measured, and both bounds are exclusive: a segment starting
        // exactly at minDist is skipped.
        if (!(minDist < d && d < maxDist)) continue;
        Vector3 ab = b - a;
        float len = ab.magnitude();
        // A random distance along the segment: with a at the origin, b at (10, 0, 0) and a draw of
        // 4, the spot is (4, 0, 0). Ends that coincide would divide by zero, so a itself is used.
        Vector3 at = len > 0 ? a + ab / len * Random::Range(0.0f, len) : a;
        if (CheckSomethingNear(at)) continue;
        Place(at, a, b, Random::Range(0, 6));
    }
}

// The index n is not checked here, so callers must keep it inside HumanNames.
AI_Human* AI_TrafficHumans::Place(const Vector3& at, const Vector3& a, const Vector3& b, int n) {
    SpawnPool* pool = traffic::Pool();
    GameObject* centre = player.get();
    if (!pool || !centre) return nullptr;
    GameObject* go = pool->Spawn(HumanNames()[static_cast<size_t>(n)], at, Quaternion{});
    if (!go) return nullptr;
    AI_Human* human = go->GetComponent<AI_Human>();
    if (!human) {
        // An object without an AI_Human goes straight back and is never counted.
        pool->Despawn(go);
        return nullptr;
    }
    ++totalHumans;
    human->Initiate(this, a, b, centre->transform());
    return human;
}

AI_Human* AI_TrafficHumans::SpawnOn(int k, int n) {
    // A negative k is clamped before the cast, where it would turn into a huge index, and is then
    // refused below. For k = 3 the ends are points 6 and 7, so at least 8 waypoints are needed.
    // Neither maxHumans nor the ring is consulted.
    const size_t i = 2 * static_cast<size_t>(std::max(k, 0));
    if (k < 0 || i + 1 >= waypoints.size() || n < 0 || n >= static_cast<int>(HumanNames().size())) return nullptr;
    Transform* ta = waypoints[i].get();
    Transform* tb = waypoints[i + 1].get();
    if (!ta || !tb) return nullptr;
    const Vector3 a = ta->position(), b = tb->position();
    const float len = (b - a).magnitude();
    const Vector3 at = len > 0 ? a + (b - a) / len * Random::Range(0.0f, len) : a;
    return Place(at, a, b, n);
}

void AI_TrafficHumans::LateUpdate() {
    if (Time::time - last_update <= 2.0f) return;
    // Stamped before the checks below, so a pass skipped during a pause waits another full
    // interval.
    last_update = Time::time;
    if (Session::paused || !spawning || totalHumans >= maxHumans || !player) return;
    Pass(minimumDistance, maximumDistance);
}

void AI_TrafficHumans::DecreaseCars() {
    if (totalHumans > 0) --totalHumans;
}

void AI_TrafficHumans::KillAllCars() { traffic::ReturnAll<AI_Human>(); }

void AI_TrafficHumans::ChangeTarget(GameObject* target) {
    player = target;
    traffic::Retarget<AI_Human>(target);
}

} // namespace furrow
