// The world itself: Bullet's setup, the broadphase filter, the flush that
// brings new and changed records in, and the fixed step (PhysicsWorldImpl.h
// says where the other sections live).
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <algorithm>

namespace furrow {

PhysicsWorld::Impl* PhysicsWorld::Impl::current = nullptr;

namespace {

// Every engine gets its own world.
const bool g_registered = Engine::AddServiceFactory([](Engine& e) -> std::shared_ptr<void> {
    return std::make_shared<PhysicsWorld>(e);
});

// Child shapes of compound bodies obey the layer matrix one by one.
bool ChildPairAllowed(const btCollisionShape* a, const btCollisionShape* b) {
    PhysicsWorld::Impl* w = PhysicsWorld::Impl::current;
    if (!w) return true;
    int sa = a->getUserIndex(), sb = b->getUserIndex();
    if (sa < 0 || sb < 0) return true;
    if (static_cast<size_t>(sa) >= w->colliders.size() || static_cast<size_t>(sb) >= w->colliders.size()) return true;
    return w->LayersCollide(w->colliders[static_cast<size_t>(sa)].layer, w->colliders[static_cast<size_t>(sb)].layer);
}

// Friction of two surfaces is their average, bounce the larger one.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar MaxRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return std::max(a->getRestitution(), b->getRestitution());
}

// Pairs with a trigger are tested here on the exact shapes, without Bullet's
// contact machinery (no manifolds, nothing made per pair); the rest go the
// usual way.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    PhysicsWorld::Impl* w = PhysicsWorld::Impl::current;
    auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (w && (w->IsTriggerObject(o0) || w->IsTriggerObject(o1))) {
        w->TriggerPair(o0, o1);
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

} // namespace

// ------------------------------------------------------------------ broadphase

namespace {
// Pairs of the moving tree's leaves with static triggers, as Bullet's own
// tree collider makes them.
struct StaticTriggerPairs : btDbvt::ICollide {
    btDbvtBroadphase* bp = nullptr;
    void Process(const btDbvtNode* na, const btDbvtNode* nb) override {
        auto* pa = static_cast<btDbvtProxy*>(na->data);
        auto* pb = static_cast<btDbvtProxy*>(nb->data);
        if (pa == pb) return;
        bp->m_paircache->addOverlappingPair(pa, pb);
        ++bp->m_newpairs;
    }
};
} // namespace

void Broadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
    StaticTriggerPairs pairs;
    pairs.bp = this;
    staticTriggers.collideTTpersistentStack(m_sets[0].m_root, staticTriggers.m_root, pairs);
}

// ------------------------------------------------------------------ setup

PhysicsWorld::Impl::Impl(Engine& e) : engine(e) {
    for (auto& m : collideMask) m = 0xffffffffu;
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<Broadphase>();
    // Pairs are found once per step, tree against tree; the fixed tree is not
    // re-optimised step after step.
    broadphase->m_deferedcollide = true;
    broadphase->m_fupdates = 0;
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    world->setGravity(ToBt(gravity));
    world->setForceUpdateAllAabbs(false);
    world->getSolverInfo().m_numIterations = 12;
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(this);
    dispatcher->setNearCallback(&NearCallback);
    gCompoundChildShapePairCallback = &ChildPairAllowed;
    gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
    gCalculateCombinedFrictionCallback = &AverageFriction;
    gCalculateCombinedRestitutionCallback = &MaxRestitution;
    triggerPairs.reserve(256);
    newTriggerPairs.reserve(256);
    touchPairs.reserve(64);
    newTouchPairs.reserve(64);
    events.reserve(256);
    contacts.reserve(64);
    newTouchContacts.reserve(64);
}

PhysicsWorld::Impl::~Impl() {
    // Whatever is still registered (components outliving the world) goes now.
    for (size_t i = 0; i < joints.size(); ++i)
        if (joints[i].joint) {
            TearDownJoint(static_cast<int>(i));
            joints[i].joint->slot_ = -1;
        }
    for (size_t i = 0; i < colliders.size(); ++i)
        if (colliders[i].collider) {
            TearDownCollider(static_cast<int>(i));
            colliders[i].collider->slot_ = -1;
        }
    for (size_t i = 0; i < bodies.size(); ++i)
        if (bodies[i].body) {
            TearDownBody(static_cast<int>(i), false);
            bodies[i].body->slot_ = -1;
        }
    for (auto& w : wheels)
        if (w.wheel) w.wheel->slot_ = -1;
    if (current == this) current = nullptr;
    gCompoundChildShapePairCallback = nullptr;
    gCompoundCompoundChildShapePairCallback = nullptr;
    world.reset();
}

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {
    Impl::current = impl_.get();
    engine.SetPhysics(this);
}

PhysicsWorld::~PhysicsWorld() {
    if (Engine* e = Engine::Current(); e && e->physics() == this) e->SetPhysics(nullptr);
    impl_.reset();
}

PhysicsWorld* PhysicsWorld::Current() {
    Engine* e = Engine::Current();
    if (!e || !Impl::current) return nullptr;
    return static_cast<PhysicsWorld*>(e->physics());
}

PhysicsWorld::Stats PhysicsWorld::stats() const {
    const Impl& I = *impl_;
    Stats s;
    s.colliders = static_cast<int>(I.colliders.size() - I.freeColliders.size());
    s.staticTriggers = I.staticTriggerCount;
    for (auto& b : I.bodies)
        if (b.body) {
            ++s.bodies;
            if (b.rb && b.inWorld && !b.rb->isKinematicObject() && b.rb->isActive()) ++s.awakeBodies;
        }
    for (auto& j : I.joints)
        if (j.joint) ++s.joints;
    for (auto& w : I.wheels)
        if (w.wheel) ++s.wheels;
    s.activeWheels = I.activeWheels;
    s.triggerPairs = static_cast<int>(I.triggerPairs.size());
    s.touchingPairs = static_cast<int>(I.touchPairs.size());
    return s;
}

void PhysicsWorld::SetWheelSurface(const PhysicMaterial* material, const WheelSurface& surface) {
    impl_->surfaces[material] = surface;
}

WheelSurface PhysicsWorld::wheelSurface(const PhysicMaterial* material) const {
    auto it = impl_->surfaces.find(material);
    return it == impl_->surfaces.end() ? WheelSurface{} : it->second;
}

// ------------------------------------------------------------------ filters

bool PhysicsWorld::Impl::LayerBitsCollide(uint32_t a, uint32_t b) const {
    while (a) {
        int i = __builtin_ctz(a);
        if (collideMask[i] & b) return true;
        a &= a - 1;
    }
    return false;
}

namespace {
struct PairSide {
    int motion = 0;  // 0 static, 1 kinematic, 2 dynamic
    bool trigger = false;
    int body = -1;
    uint32_t layers = 0;
};
} // namespace

static PairSide SideOf(const PhysicsWorld::Impl& I, const btCollisionObject* o) {
    PairSide s;
    int slot = o->getUserIndex();
    if (o->getUserIndex2() == kObjectBody) {
        const BodyRec& b = I.bodies[static_cast<size_t>(slot)];
        s.motion = o->isKinematicObject() ? 1 : 2;
        s.body = slot;
        s.layers = b.layerBits;
        return s;
    }
    const ColliderRec& r = I.colliders[static_cast<size_t>(slot)];
    s.layers = 1u << (r.layer & 31);
    s.trigger = r.kind == ColliderKind::StaticTrigger || r.kind == ColliderKind::BodyTrigger;
    s.body = r.body;
    if (r.body >= 0) {
        const BodyRec& b = I.bodies[static_cast<size_t>(r.body)];
        s.motion = (b.rb && b.rb->isKinematicObject()) ? 1 : 2;
    }
    return s;
}

// Which pairs the broadphase keeps: never two parts of one body, never
// layers the matrix ignores; a trigger with anything that moves (static
// plants against kinematic vehicles too); two solids when one is dynamic.
bool PhysicsWorld::Impl::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    PairSide a = SideOf(*this, o0), b = SideOf(*this, o1);
    if (a.body >= 0 && a.body == b.body) return false;
    if (!LayerBitsCollide(a.layers, b.layers)) return false;
    if (a.trigger || b.trigger) return a.motion != 0 || b.motion != 0;
    return a.motion == 2 || b.motion == 2;
}

// ------------------------------------------------------------------ records

void PhysicsWorld::Impl::QueueCollider(int slot) { Enqueue(colliders[static_cast<size_t>(slot)], slot, dirtyColliders); }

void PhysicsWorld::Impl::QueueBody(int slot) {
    bodies[static_cast<size_t>(slot)].rebuild = true;
    Enqueue(bodies[static_cast<size_t>(slot)], slot, dirtyBodies);
}

void PhysicsWorld::Impl::QueueJoint(int slot) {
    joints[static_cast<size_t>(slot)].rebuild = true;
    Enqueue(joints[static_cast<size_t>(slot)], slot, dirtyJoints);
}

int PhysicsWorld::Impl::ResolveBody(const Component* c) const {
    Rigidbody* rb = Rigidbody::AttachedTo(*c);
    return rb ? rb->slot_ : -1;
}
int PhysicsWorld::Impl::ResolveBody(const Collider* c) const { return ResolveBody(static_cast<const Component*>(c)); }

void PhysicsWorld::AddWheel(WheelCollider* w) {
    Impl& I = *impl_;
    int slot = TakeSlot(I.wheels, I.freeWheels);
    I.wheels[static_cast<size_t>(slot)] = WheelRec{w, -1, true};
    w->slot_ = slot;
}

void PhysicsWorld::RemoveWheel(WheelCollider* w) {
    Impl& I = *impl_;
    if (w->slot_ < 0) return;
    I.wheels[static_cast<size_t>(w->slot_)] = WheelRec{};
    I.freeWheels.push_back(w->slot_);
    w->slot_ = -1;
}

void PhysicsWorld::Flush() { impl_->Flush(); }

void PhysicsWorld::Impl::Flush() {
    if (!needFlush) return;
    needFlush = false;
    // Colliders first: they attach to bodies, which are built after them.
    for (size_t i = 0; i < dirtyColliders.size(); ++i) {
        int s = dirtyColliders[i];
        ColliderRec& r = colliders[static_cast<size_t>(s)];
        if (!r.collider || !r.queued) continue;
        r.queued = false;
        if (!r.rebuild && r.kind != ColliderKind::None && ResolveBody(r.collider) != r.body) r.rebuild = true;
        if (r.rebuild || r.kind == ColliderKind::None) {
            TearDownCollider(s);
            BuildCollider(s);
        } else if (r.moved) {
            MoveStaticProxy(r);
        }
    }
    dirtyColliders.clear();
    InsertPendingLeaves();
    for (size_t i = 0; i < dirtyBodies.size(); ++i) {
        int s = dirtyBodies[i];
        BodyRec& b = bodies[static_cast<size_t>(s)];
        if (!b.body || !b.queued) continue;
        b.queued = false;
        if (b.rebuild || !b.rb) BuildBody(s);
    }
    dirtyBodies.clear();
    for (size_t i = 0; i < dirtyJoints.size(); ++i) {
        int s = dirtyJoints[i];
        JointRec& j = joints[static_cast<size_t>(s)];
        if (!j.joint || !j.queued) continue;
        j.queued = false;
        if (j.rebuild) {
            TearDownJoint(s);
            BuildJoint(s);
        }
    }
    dirtyJoints.clear();
    for (auto& w : wheels)
        if (w.wheel && w.resolve) {
            w.body = ResolveBody(w.wheel);
            w.resolve = false;
        }
}

// ------------------------------------------------------------------ step

void PhysicsWorld::Step(float dt) {
    Impl& I = *impl_;
    if (!(dt > 0)) return;
    I.Flush();
    I.SyncBodiesFromTransforms();
    I.Flush();  // a part moved off its body's centre has its body made again
    for (BodyRec& b : I.bodies) {
        if (!b.body || !b.inWorld) continue;
        if (b.kinematicMove) {
            // The body travels to the target over this step and pushes on the
            // way: it starts the step where it is, with the velocity that takes
            // it there (the step reads that velocity from the pose it came
            // from), and is put on the target afterwards.
            const btTransform& from = b.rb->getWorldTransform();
            btQuaternion turn = b.moveTarget.getRotation() * from.getRotation().inverse();
            btTransform before(turn.inverse() * from.getRotation(),
                               from.getOrigin() - (b.moveTarget.getOrigin() - from.getOrigin()));
            b.rb->setInterpolationWorldTransform(before);
        }
        b.preVelocity = b.rb->getLinearVelocity();
        b.preAngular = b.rb->getAngularVelocity();
    }
    I.StepWheels(dt);
    I.newTriggerPairs.clear();  // filled while the step finds its pairs
    I.world->stepSimulation(dt, 0, dt);
    for (BodyRec& b : I.bodies)
        if (b.body && b.inWorld && b.kinematicMove) {
            b.rb->setWorldTransform(b.moveTarget);
            b.rb->setInterpolationWorldTransform(b.moveTarget);
            I.world->updateSingleAabb(b.rb);
        }
    I.WriteBodiesToTransforms();
    I.CollectPairs();
}

} // namespace furrow
