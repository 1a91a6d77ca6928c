#pragma once
// Inside of the physics world: the Bullet objects behind colliders, bodies,
// joints and wheels, and the pair bookkeeping that turns Bullet's contacts
// into trigger and collision callbacks. Only the physics sources include it.
// The world's sources follow its sections: PhysicsWorld.cpp (setup, filter,
// flush, step), PhysicsWorldColliders.cpp, PhysicsWorldBodies.cpp,
// PhysicsWorldJoints.cpp, PhysicsWorldEvents.cpp (pairs and callbacks),
// WheelCollider.cpp (wheels) and Physics.cpp (queries).
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace furrow {

class CharacterJoint;
class Rigidbody;
class WheelCollider;

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform PoseOf(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }

// Where a collider's shape stands in the world: its centre, turned with its object.
inline btTransform ColliderWorldPose(const Collider& c) {
    const Transform* t = c.transform();
    return PoseOf(t->TransformPoint(c.center()), t->rotation());
}

// What kind of thing a Bullet collision object stands for (its user index 2).
enum ObjectType : int { kObjectCollider = 1, kObjectBody = 2 };

enum class ColliderKind : uint8_t {
    None,           // not in the world (pending)
    Static,         // solid, no body: its own static object
    StaticTrigger,  // trigger, no body: broadphase only, in the static triggers' tree
    BodySolid,      // a child shape of its body's compound
    BodyTrigger,    // trigger of a body: its own object that follows the body
};

struct ColliderRec {
    Collider* collider = nullptr;  // null: free slot
    uint32_t gen = 0;
    ColliderKind kind = ColliderKind::None;
    int body = -1;
    btCollisionObject* object = nullptr;  // Static, StaticTrigger, BodyTrigger
    btCollisionShape* shape = nullptr;
    btTransform local = btTransform::getIdentity();  // body kinds: pose in the body's frame
    uint32_t seenVersion = 0;
    int layer = 0;
    int triggerPairs = 0;      // overlapping trigger pairs this collider is in
    bool queued = false;       // in the world's dirty list
    bool rebuild = true;       // shape or kind must be made again
    bool moved = false;        // static: pose changed
};

struct BodyRec {
    Rigidbody* body = nullptr;  // null: free slot
    uint32_t gen = 0;
    btRigidBody* rb = nullptr;
    btCompoundShape* compound = nullptr;
    btCollisionShape* placeholder = nullptr;  // shape of a body without solid colliders
    std::vector<int> solids;    // collider slots, in compound child order
    std::vector<int> triggers;  // collider slots
    Vector3 com{};              // centre of mass, object frame
    uint32_t seenVersion = 0;
    uint64_t seenParts = 0;     // the subtree change of its Transform when its parts were last looked at
    bool partsChanged = true;   // a part's layer changed: look at its parts even so
    uint32_t layerBits = 0;
    int depth = 0;              // in the transform hierarchy (parents write their pose first)
    bool inWorld = false;
    bool queued = false;
    bool rebuild = true;        // compound, mass or kind must be made again
    bool kinematicMove = false; // MovePosition/MoveRotation pending or done this step
    bool teleported = false;    // put somewhere else by its Transform this step
    btTransform moveTarget = btTransform::getIdentity();
    btVector3 preVelocity{0, 0, 0};
    btVector3 preAngular{0, 0, 0};
};

struct JointRec {
    CharacterJoint* joint = nullptr;
    btGeneric6DofSpring2Constraint* constraint = nullptr;
    int bodyA = -1, bodyB = -1;
    bool queued = false;
    bool rebuild = true;
};

struct WheelRec {
    WheelCollider* wheel = nullptr;
    int body = -1;
    bool resolve = true;
    // The tyre's contact in the current step, between the wheel passes.
    bool contact = false;
    btVector3 point{0, 0, 0};
    btRigidBody* ground = nullptr;  // a dynamic body under the wheel
    int groundBody = -1;            // any body under the wheel at its last contact (slot)
    uint32_t groundGen = 0;
    Vector3 forward{}, side{};
    float inertia = 1;
    float maxLong = 0, maxSide = 0;      // grip, as impulse per step
    float slideLong = 0, slideSide = 0;  // share of the grip left while sliding
    float jLong = 0, jSide = 0;          // impulses given so far this step
    // Fixed over the step's passes (the bodies' poses do not change in them):
    // the contact point from each body's centre of mass, and the impulse
    // that changes the contact's speed by 1 along and across the tyre.
    btVector3 rel{0, 0, 0}, groundRel{0, 0, 0};
    float invLong = 0, invSide = 0;
    float brakeLimit = 0;                // brake and rolling resistance, torque impulse per step
    float jBrake = 0;                    // torque impulse the brake gave so far this step
    btVector3 coming{0, 0, 0};           // velocity gravity and the body's forces add in this step
    float lastBrake = 0;                 // the brake torque of the last step
};

enum class EventType : uint8_t { TriggerExit, TriggerEnter, Collision };

struct PairEvent {
    EventType type;
    int a, b;
    uint32_t genA, genB;
    int contact;  // index into contacts_ (collision), else -1
    bool dead;
};

// A collision as seen by side a of its pair; side b's view is mirrored.
struct ContactRecord {
    int count = 0;
    ContactPoint points[Collision::kMaxContacts];  // normal from b towards a
    Vector3 relativeVelocity{};                     // b's velocity minus a's
    Vector3 impulse{};                              // on a
};

// Bullet's broadphase with a third tree of our own for the static triggers
// (a field's plants): they pair with what moves after Bullet's own pairs are
// found, and queries that do not want triggers (every wheel's ray) never walk
// them.
struct Broadphase final : public btDbvtBroadphase {
    btDbvt staticTriggers;
    btAlignedObjectArray<const btDbvtNode*> rayStack;  // kept, so that rays allocate nothing
    Broadphase() { rayStack.resize(btDbvt::DOUBLE_STACKSIZE); }
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
};

struct PhysicsWorld::Impl : public Transform::MoveListener, public btOverlapFilterCallback {
    explicit Impl(Engine& e);
    ~Impl();

    Engine& engine;
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<Broadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;

    std::vector<ColliderRec> colliders;
    std::vector<int> freeColliders;
    std::vector<BodyRec> bodies;
    std::vector<int> freeBodies;
    std::vector<JointRec> joints;
    std::vector<int> freeJoints;
    std::vector<WheelRec> wheels;
    std::vector<int> freeWheels;

    std::vector<int> dirtyColliders, dirtyBodies, dirtyJoints;
    std::vector<btDbvtProxy*> pendingLeaves;  // static triggers made in this flush
    std::vector<int> writeOrder;  // body slots, parents first
    uint64_t syncedStamp = 0;     // Transform::changeStamp() at the last sync from the Transforms
    bool partsPending = false;    // a body's partsChanged was set since
    bool writeOrderDirty = false;
    bool needFlush = false;

    // Overlapping trigger pairs and touching solid pairs (sorted keys).
    std::vector<uint64_t> triggerPairs, touchPairs;
    std::vector<uint64_t> newTriggerPairs, newTouchPairs;
    std::vector<PairEvent> events;
    std::vector<ContactRecord> contacts;
    std::vector<std::pair<uint64_t, int>> newTouchContacts;  // key -> contact index of new touches
    size_t deliverIndex = 0;
    bool delivering = false;

    uint32_t collideMask[32];
    Vector3 gravity{0, -9.81f, 0};
    bool queriesHitTriggers = true;
    std::unordered_map<const PhysicMaterial*, WheelSurface> surfaces;
    int activeWheels = 0;
    int staticTriggerCount = 0;

    // btOverlapFilterCallback
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    // Transform::MoveListener (static colliders)
    void OnTransformMoved(Transform& t) override;

    bool LayersCollide(int a, int b) const { return (collideMask[a & 31] >> (b & 31)) & 1u; }
    bool LayerBitsCollide(uint32_t a, uint32_t b) const;

    // Records.
    void QueueCollider(int slot);
    void QueueBody(int slot);
    void QueueJoint(int slot);
    template <typename R> void Enqueue(R& rec, int slot, std::vector<int>& list) {
        if (!rec.queued) {
            rec.queued = true;
            list.push_back(slot);
        }
        needFlush = true;
    }
    void Flush();
    void InsertPendingLeaves();
    void BuildCollider(int slot);
    void TearDownCollider(int slot);
    void BuildBody(int slot);
    void TearDownBody(int slot, bool keepRigidBody);
    void BuildJoint(int slot);
    void TearDownJoint(int slot);
    int ResolveBody(const Collider* c) const;
    int ResolveBody(const Component* c) const;
    void SyncBodiesFromTransforms();
    void SyncBodyChildren(BodyRec& b);
    void PartLayerChanged(const Collider& c);
    void WriteBodiesToTransforms();
    void UpdateWriteOrder();
    btTransform BodyFrameFromTransform(const BodyRec& b) const;
    void TeleportBody(BodyRec& b);
    void PlaceBodyTriggers(BodyRec& b);
    void MoveStaticProxy(ColliderRec& r);
    void ApplyBodyMaterial(BodyRec& b);

    // Pairs.
    int ColliderOf(const btCollisionObject* o, int childIndex) const;
    // The colliders behind one collision object: a body's solid shapes, or
    // the collider that owns the object.
    template <typename F> void ForEachColliderOf(const btCollisionObject* o, F&& f) const {
        int slot = o->getUserIndex();
        if (o->getUserIndex2() == kObjectBody) {
            for (int s : bodies[static_cast<size_t>(slot)].solids) f(s);
        } else if (o->getUserIndex2() == kObjectCollider) {
            f(slot);
        }
    }
    bool IsTriggerObject(const btCollisionObject* o) const;
    void TriggerPair(const btCollisionObject* a, const btCollisionObject* b);
    void CollectPairs();
    void RemovePairsOf(int slot);
    void KillEventsOf(int slot);
    void Deliver(const PairEvent& e);
    void DeliverTrigger(Collider* self, Collider* other, bool enter);

    // Wheels.
    void StepWheels(float dt);
    bool WheelBody(WheelRec& w, btRigidBody*& rb);
    bool GroundMoves(const WheelRec& w) const;
    void Suspend(WheelRec& w, float dt);
    void Grip(WheelRec& w);
    void HoldHitch(JointRec& j);
    void FinishWheel(WheelRec& w, float dt);

    // Queries.
    bool QueryAccepts(const ColliderRec& r, int layerMask, bool triggers) const;
    bool RaycastClosest(const Vector3& origin, const Vector3& dir, float maxDistance, int layerMask, bool triggers,
                        int excludeBody, RaycastHit& hit);

    static Impl* current;
};

// Records live in vectors by slot; freed slots are reused last-freed first,
// so the same adds and removes always give the same slots.
template <typename T> int TakeSlot(std::vector<T>& items, std::vector<int>& freeSlots) {
    if (freeSlots.empty()) {
        items.emplace_back();
        return static_cast<int>(items.size()) - 1;
    }
    int s = freeSlots.back();
    freeSlots.pop_back();
    return s;
}

// A slot with a fresh record whose generation moves on from the slot's last one.
template <typename T> int TakeFreshSlot(std::vector<T>& items, std::vector<int>& freeSlots) {
    int s = TakeSlot(items, freeSlots);
    T& r = items[static_cast<size_t>(s)];
    uint32_t gen = r.gen + 1;
    r = T{};
    r.gen = gen;
    return s;
}

inline uint64_t PairKey(int a, int b) {
    uint32_t lo = static_cast<uint32_t>(a < b ? a : b), hi = static_cast<uint32_t>(a < b ? b : a);
    return (static_cast<uint64_t>(lo) << 32) | hi;
}
inline int PairLo(uint64_t k) { return static_cast<int>(k >> 32); }
inline int PairHi(uint64_t k) { return static_cast<int>(k & 0xffffffffu); }

} // namespace furrow
