/*
 * Answers ray and sphere queries against the current world and changes its global settings. A
 * public query first brings pending scene changes into Bullet, then walks the broadphase and, if
 * triggers are wanted, the separate tree of static triggers. Both walks feed one collector, which
 * filters the box candidates by trigger setting and layer mask and then runs the exact
 * ColliderGeometry test. With no current world, queries find nothing, setters do nothing and
 * getters return defaults.
 */
#include "platform/physics/Physics.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/ColliderGeometry.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"
#include <algorithm>
#include <cmath>

namespace furrow {

namespace {

PhysicsWorld::Impl* World() {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? &w->impl() : nullptr;
}

// Caps the default infinite maxDistance: a zero direction component times infinity would be NaN in
// the ray's end point.
constexpr float kFarthest = 1e6f;

bool HitsTriggers(QueryTriggerInteraction q, const PhysicsWorld::Impl& I) {
    return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && I.queriesHitTriggers);
}

// Keeps only the nearest hit in best, or appends each hit to all when that is set. Setup must run
// before the walk, since the trees read the inverse direction, signs and reach from here.
struct RayCollector : btBroadphaseRayCallback {
    PhysicsWorld::Impl* impl = nullptr;
    Vector3 origin{}, dir{};
    float maxDistance = 0;
    int mask = 0;
    bool triggers = true;
    int excludeBody = -1;
    bool found = false;
    RaycastHit best{};
    std::vector<RaycastHit>* all = nullptr;

    void Setup(const Vector3& o, const Vector3& d, float maxD) {
        origin = o;
        dir = d;
        maxDistance = maxD;
        btVector3 bd = ToBt(d);
        for (int i = 0; i < 3; ++i) {
            // A zero component gets a huge inverse instead of a division by zero; the signs tell
            // the tree which side of a box the ray meets first.
            m_rayDirectionInverse[i] = bd[i] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / bd[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0 ? 1u : 0u;
        }
        // The tree's boxes end exactly where shapes do: reach a little past.
        m_lambda_max = maxD + 1e-4f * std::max(1.0f, maxD);
    }
    void Test(int s) {
        const ColliderRec& r = impl->colliders[static_cast<size_t>(s)];
        // Records of freed slots have no collider.
        if (!r.collider) return;
        if (excludeBody >= 0 && r.body == excludeBody) return;
        if (!impl->QueryAccepts(r, mask, triggers)) return;
        // In nearest mode each hit shortens the exact test: after a hit at 12 of 50, later shapes
        // are tried only up to 12. The tree walk keeps its full reach, and hits may come in any
        // order.
        float limit = (all || !found) ? maxDistance : best.distance;
        float t;
        Vector3 n;
        if (!ColliderGeometry::Of(*r.collider).Raycast(origin, dir, limit, t, n)) return;
        RaycastHit h;
        h.distance = t;
        h.point = origin + dir * t;
        h.normal = n;
        h.collider = r.collider;
        if (all) {
            all->push_back(h);
        } else if (!found || t < best.distance) {
            best = h;
            found = true;
        }
    }
    bool process(const btBroadphaseProxy* proxy) override {
        // One Bullet object can stand for several colliders, so each is tested by itself.
        impl->ForEachColliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject), [&](int s) { Test(s); });
        return true;
    }
};

// A tree's leaves to a broadphase callback, as Bullet's own queries pass them.
struct LeavesTo : btDbvt::ICollide {
    btBroadphaseAabbCallback* cb = nullptr;
    void Process(const btDbvtNode* leaf) override { cb->process(static_cast<const btBroadphaseProxy*>(leaf->data)); }
};

// The static triggers along a ray, for queries that want triggers.
void RayTestStaticTriggers(PhysicsWorld::Impl& I, RayCollector& cb, const Vector3& from) {
    if (!cb.triggers || !I.broadphase->staticTriggers.m_root) return;
    LeavesTo leaves;
    leaves.cb = &cb;
    const btVector3 zero(0, 0, 0);
    Broadphase& bp = *I.broadphase;
    // The reach comes from m_lambda_max, so the start serves as the end point too; the zero
    // extents make it a ray without thickness.
    bp.staticTriggers.rayTestInternal(bp.staticTriggers.m_root, ToBt(from), ToBt(from), cb.m_rayDirectionInverse, cb.m_signs,
                                      cb.m_lambda_max, zero, zero, bp.rayStack, leaves);
}

struct AabbCollector : btBroadphaseAabbCallback {
    PhysicsWorld::Impl* impl = nullptr;
    Vector3 center{};
    float radius = 0;
    int mask = 0;
    bool triggers = true;
    std::vector<Collider*>* out = nullptr;
    bool stopAtFirst = false;
    bool any = false;
    bool process(const btBroadphaseProxy* proxy) override {
        // LeavesTo drops the return value, so a walk may go on after a hit; this check makes the
        // remaining calls cheap.
        if (stopAtFirst && any) return false;
        impl->ForEachColliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject), [&](int s) {
            const ColliderRec& r = impl->colliders[static_cast<size_t>(s)];
            if (!r.collider || !impl->QueryAccepts(r, mask, triggers)) return;
            // The tree compares boxes only, so a collider near a corner of the sphere's box can
            // still be outside the sphere.
            if (!ColliderGeometry::Of(*r.collider).OverlapsSphere(center, radius)) return;
            any = true;
            if (out) out->push_back(r.collider);
        });
        return true;
    }
};

// The first Flush builds waiting colliders and bodies, so that the sync works on current records.
// Flush returns at once when nothing is queued.
void PrepareQueries(PhysicsWorld::Impl& I) {
    I.Flush();
    I.SyncBodiesFromTransforms();
    I.Flush();  // a part moved off its body's centre has its body made again
}

} // namespace

// The & 31 keeps the shift in range. With DefaultRaycastLayers, ~(1 << 2), a collider on layer 2
// shifts down a 0 bit and is refused, while layer 3 gives 1 and passes.
bool PhysicsWorld::Impl::QueryAccepts(const ColliderRec& r, int layerMask, bool triggers) const {
    if (!triggers && (r.kind == ColliderKind::StaticTrigger || r.kind == ColliderKind::BodyTrigger)) return false;
    int layer = r.collider->layer() & 31;
    return (static_cast<uint32_t>(layerMask) >> layer) & 1u;
}

// Expects a unit dir and a finite maxDistance, and does not flush or sync: the caller does that
// first. excludeBody is a body slot, -1 for none. On a miss hit is left untouched.
bool PhysicsWorld::Impl::RaycastClosest(const Vector3& origin, const Vector3& dir, float maxDistance, int layerMask,
                                        bool triggers, int excludeBody, RaycastHit& hit) {
    RayCollector cb;
    cb.impl = this;
    cb.mask = layerMask;
    cb.triggers = triggers;
    cb.excludeBody = excludeBody;
    cb.Setup(origin, dir, maxDistance);
    broadphase->rayTest(ToBt(origin), ToBt(origin + dir * maxDistance), cb);
    RayTestStaticTriggers(*this, cb, origin);
    if (!cb.found) return false;
    hit = cb.best;
    return true;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld::Impl* I = World();
    Vector3 dir = direction.normalized();
    // Written as !(maxDistance > 0) so that NaN is refused along with zero and negative distances.
    if (!I || dir.sqrMagnitude() == 0 || !(maxDistance > 0)) return false;
    PrepareQueries(*I);
    float d = std::min(maxDistance, kFarthest);
    return I->RaycastClosest(origin, dir, d, layerMask, HitsTriggers(triggers, *I), -1, hit);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    PhysicsWorld::Impl* I = World();
    Vector3 dir = direction.normalized();
    if (!I || dir.sqrMagnitude() == 0 || !(maxDistance > 0)) return hits;
    PrepareQueries(*I);
    float d = std::min(maxDistance, kFarthest);
    RayCollector cb;
    cb.impl = I;
    cb.mask = layerMask;
    cb.triggers = HitsTriggers(triggers, *I);
    // With all set, each shape is tested over the full distance instead of up to the nearest hit
    // so far.
    cb.all = &hits;
    cb.Setup(origin, dir, d);
    I->broadphase->rayTest(ToBt(origin), ToBt(origin + dir * d), cb);
    RayTestStaticTriggers(*I, cb, origin);
    // Hits arrive in tree order, static triggers last; the stable sort keeps that order among
    // equal distances.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

// Colliders touching a sphere, into out (or only whether there is one).
static bool SphereQuery(const Vector3& center, float radius, int layerMask, QueryTriggerInteraction triggers,
                        std::vector<Collider*>* out) {
    PhysicsWorld::Impl* I = World();
    // Refuses negative and NaN radii; zero is allowed and tests a single point.
    if (!I || !(radius >= 0)) return false;
    PrepareQueries(*I);
    AabbCollector cb;
    cb.impl = I;
    cb.center = center;
    cb.radius = radius;
    cb.mask = layerMask;
    cb.triggers = HitsTriggers(triggers, *I);
    cb.out = out;
    cb.stopAtFirst = out == nullptr;
    btVector3 r(radius, radius, radius);
    I->broadphase->aabbTest(ToBt(center) - r, ToBt(center) + r, cb);
    // The second tree is skipped once a yes-or-no query has its answer, and when it is empty.
    if (cb.triggers && !(cb.stopAtFirst && cb.any) && I->broadphase->staticTriggers.m_root) {
        LeavesTo leaves;
        leaves.cb = &cb;
        I->broadphase->staticTriggers.collideTV(I->broadphase->staticTriggers.m_root, btDbvtVolume::FromMM(ToBt(center) - r, ToBt(center) + r), leaves);
    }
    return cb.any;
}

int Physics::OverlapSphereNonAlloc(const Vector3& center, float radius, std::vector<Collider*>& results, int layerMask,
                                   QueryTriggerInteraction triggers) {
    // Cleared before the query can give up, so old results never remain when there is no world or
    // the radius is refused.
    results.clear();
    SphereQuery(center, radius, layerMask, triggers, &results);
    return static_cast<int>(results.size());
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    OverlapSphereNonAlloc(center, radius, out, layerMask, triggers);
    return out;
}

bool Physics::CheckSphere(const Vector3& center, float radius, int layerMask, QueryTriggerInteraction triggers) {
    return SphereQuery(center, radius, layerMask, triggers, nullptr);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    PhysicsWorld::Impl* I = World();
    if (!I) return;
    // Checked before use: the layers index collideMask and are shift counts, which must stay below
    // 32.
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
        Log::Warn("IgnoreLayerCollision: layer out of range ({}, {})", a, b);
        return;
    }
    if (ignore) {
        // Both rows change together so the matrix stays symmetric: for layers 3 and 5, row 3 loses
        // bit 5 and row 5 loses bit 3.
        I->collideMask[a] &= ~(1u << b);
        I->collideMask[b] &= ~(1u << a);
    } else {
        I->collideMask[a] |= 1u << b;
        I->collideMask[b] |= 1u << a;
    }
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    PhysicsWorld::Impl* I = World();
    // Without a world or with a layer out of range, the pair counts as not ignored.
    if (!I || a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
    return !I->LayersCollide(a, b);
}

Vector3 Physics::gravity() {
    PhysicsWorld::Impl* I = World();
    return I ? I->gravity : Vector3{0, -9.81f, 0};
}

void Physics::SetGravity(const Vector3& g) {
    PhysicsWorld::Impl* I = World();
    if (!I) return;
    I->gravity = g;
    I->world->setGravity(ToBt(g));
    // Must follow the world call: Bullet hands the new gravity to active bodies, including those
    // with useGravity off, which are set back to zero here. Sleeping bodies, which Bullet passes
    // over, get their value here too.
    for (BodyRec& b : I->bodies)
        if (b.body && b.rb) b.rb->setGravity(b.body->useGravity() ? ToBt(g) : btVector3(0, 0, 0));
}

bool Physics::queriesHitTriggers() {
    PhysicsWorld::Impl* I = World();
    return I ? I->queriesHitTriggers : true;
}

void Physics::SetQueriesHitTriggers(bool on) {
    if (PhysicsWorld::Impl* I = World()) I->queriesHitTriggers = on;
}

} // namespace furrow
