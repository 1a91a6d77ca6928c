#include "platform/physics/PhysicsWorld.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/ColliderGeometry.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <algorithm>
#include <cmath>

namespace furrow {

PhysicsWorld::Impl* PhysicsWorld::Impl::current = nullptr;

namespace {

// Every engine gets its own world.
const bool g_registered = Engine::AddServiceFactory([](Engine& e) -> std::shared_ptr<void> {
    return std::make_shared<PhysicsWorld>(e);
});

constexpr float kTouchStart = 0.001f;   // a new solid touch needs the shapes this close
constexpr float kTouchKeep = 0.02f;     // and keeps touching until they part by this much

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

template <typename T> void ListAppend(T* item, T*& list) {
    item->links[0] = nullptr;
    item->links[1] = list;
    if (list) list->links[0] = item;
    list = item;
}
template <typename T> void ListRemove(T* item, T*& list) {
    if (item->links[0]) item->links[0]->links[1] = item->links[1];
    else list = item->links[1];
    if (item->links[1]) item->links[1]->links[0] = item->links[0];
}

btCollisionShape* MakeShape(const ColliderGeometry& g) {
    switch (g.type) {
    case Collider::ShapeType::Box: {
        btVector3 h(std::max(g.half.x, 1e-3f), std::max(g.half.y, 1e-3f), std::max(g.half.z, 1e-3f));
        auto* s = new btBoxShape(h);
        s->setMargin(std::min(btScalar(0.04), h.minAxis() == 0 ? h.x() : h[h.minAxis()] * btScalar(0.5)));
        return s;
    }
    case Collider::ShapeType::Sphere: return new btSphereShape(std::max(g.radius, 1e-3f));
    case Collider::ShapeType::Capsule: {
        float r = std::max(g.radius, 1e-3f);
        if (g.halfSegment <= 1e-4f) return new btSphereShape(r);
        float h = g.halfSegment * 2;
        if (g.axis == 0) return new btCapsuleShapeX(r, h);
        if (g.axis == 2) return new btCapsuleShapeZ(r, h);
        return new btCapsuleShape(r, h);
    }
    }
    return new btSphereShape(0.5f);
}

float ShapeVolume(const ColliderGeometry& g) {
    switch (g.type) {
    case Collider::ShapeType::Box: return 8 * g.half.x * g.half.y * g.half.z;
    case Collider::ShapeType::Sphere: return 4.18879f * g.radius * g.radius * g.radius;
    case Collider::ShapeType::Capsule:
        return 4.18879f * g.radius * g.radius * g.radius + 3.14159f * g.radius * g.radius * 2 * g.halfSegment;
    }
    return 0;
}

btTransform PoseOf(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }

btTransform ColliderWorldPose(const Collider& c) {
    const Transform* t = c.transform();
    return PoseOf(t->TransformPoint(c.center()), t->rotation());
}

bool CloseTransforms(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > 1e-10f) return false;
    btQuaternion qa = a.getRotation(), qb = b.getRotation();
    return std::fabs(qa.dot(qb)) > 1 - 1e-7f;
}

Rigidbody* LiveBodyOf(const Component* c) { return Rigidbody::AttachedTo(*c); }

template <typename F> void ForEachLiveBehaviour(GameObject* go, F&& f) {
    Ref<GameObject> alive(go);
    auto& comps = go->components();
    for (size_t i = 0; i < comps.size(); ++i) {
        if (!alive) return;
        Component* c = comps[i].get();
        if (!c->isBehaviour() || !c->isActiveAndEnabled()) continue;
        if (!f(static_cast<Behaviour*>(c))) return;
    }
}


// The behaviours that hear about a collider: those of its object, then
// those of its body's object.
template <typename F> void ForEachReceiver(Collider* c, F&& f) {
    Ref<Collider> alive(c);
    GameObject* own = c->gameObject();
    Rigidbody* rb = LiveBodyOf(c);
    GameObject* bodyObject = rb ? rb->gameObject() : nullptr;
    Ref<GameObject> bodyAlive(bodyObject);
    ForEachLiveBehaviour(own, [&](Behaviour* b) { return f(b); });
    if (bodyObject && bodyObject != own && bodyAlive) ForEachLiveBehaviour(bodyObject, [&](Behaviour* b) { return f(b); });
}

} // namespace

// ------------------------------------------------------------------ setup

PhysicsWorld::Impl::Impl(Engine& e) : engine(e) {
    for (auto& m : collideMask) m = 0xffffffffu;
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    // Pairs are found once per step, tree against tree; the fixed tree (the
    // static triggers) is not re-optimised step after step.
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
        if (b.body) ++s.bodies;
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

void PhysicsWorld::Impl::OnTransformMoved(Transform& t) {
    for (auto& c : t.gameObject()->components()) {
        auto* col = dynamic_cast<Collider*>(c.get());
        if (!col || col->slot_ < 0) continue;
        ColliderRec& r = colliders[static_cast<size_t>(col->slot_)];
        if (r.kind == ColliderKind::Static || r.kind == ColliderKind::StaticTrigger) {
            r.moved = true;
            QueueCollider(col->slot_);
        }
    }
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
    Rigidbody* rb = LiveBodyOf(c);
    return rb ? rb->slot_ : -1;
}
int PhysicsWorld::Impl::ResolveBody(const Collider* c) const { return ResolveBody(static_cast<const Component*>(c)); }

void PhysicsWorld::AddCollider(Collider* c) {
    Impl& I = *impl_;
    int slot = TakeFreshSlot(I.colliders, I.freeColliders);
    ColliderRec& r = I.colliders[static_cast<size_t>(slot)];
    r.collider = c;
    r.layer = c->layer();
    c->slot_ = slot;
    I.QueueCollider(slot);
}

void PhysicsWorld::RemoveCollider(Collider* c) {
    Impl& I = *impl_;
    int slot = c->slot_;
    if (slot < 0) return;
    c->slot_ = -1;
    ColliderRec& r = I.colliders[static_cast<size_t>(slot)];
    // Pairs first: their exits go out once the collider is out of the world.
    std::vector<Collider*> exits;
    if (r.triggerPairs > 0) {
        std::erase_if(I.triggerPairs, [&](uint64_t k) {
            if (PairLo(k) != slot && PairHi(k) != slot) return false;
            int other = PairLo(k) == slot ? PairHi(k) : PairLo(k);
            ColliderRec& o = I.colliders[static_cast<size_t>(other)];
            --o.triggerPairs;
            if (o.collider) exits.push_back(o.collider);
            return true;
        });
        r.triggerPairs = 0;
    }
    std::erase_if(I.touchPairs, [&](uint64_t k) { return PairLo(k) == slot || PairHi(k) == slot; });
    I.KillEventsOf(slot);
    I.TearDownCollider(slot);
    if (Transform* t = c->transform(); t && t->moveListener() == &I) {
        bool keep = false;
        for (auto& comp : c->gameObject()->components()) {
            auto* other = dynamic_cast<Collider*>(comp.get());
            if (other && other != c && other->slot_ >= 0) keep = true;
        }
        if (!keep) t->SetMoveListener(nullptr);
    }
    ++r.gen;
    r.collider = nullptr;
    r.queued = false;
    I.freeColliders.push_back(slot);
    if (exits.empty()) return;
    Ref<Collider> self(c);
    std::vector<Ref<Collider>> others(exits.begin(), exits.end());
    for (auto& o : others) {
        if (!self) return;
        if (!o) continue;
        I.DeliverTrigger(self.get(), o.get(), false);
        if (!self || !o) continue;
        I.DeliverTrigger(o.get(), self.get(), false);
    }
}

void PhysicsWorld::ColliderChanged(Collider* c) {
    if (c->slot_ < 0) return;
    ColliderRec& r = impl_->colliders[static_cast<size_t>(c->slot_)];
    r.rebuild = true;
    impl_->QueueCollider(c->slot_);
}

void PhysicsWorld::AddBody(Rigidbody* b) {
    Impl& I = *impl_;
    int slot = TakeFreshSlot(I.bodies, I.freeBodies);
    BodyRec& r = I.bodies[static_cast<size_t>(slot)];
    r.body = b;
    b->slot_ = slot;
    I.QueueBody(slot);
    // Colliders already in the world below this body now belong to it.
    std::vector<Collider*> below;
    b->gameObject()->GetComponentsInChildren(below);
    for (Collider* c : below)
        if (c->slot_ >= 0 && I.colliders[static_cast<size_t>(c->slot_)].body != slot) {
            I.colliders[static_cast<size_t>(c->slot_)].rebuild = true;
            I.QueueCollider(c->slot_);
        }
    for (auto& w : I.wheels)
        if (w.wheel) w.resolve = true;
    for (size_t i = 0; i < I.joints.size(); ++i)
        if (I.joints[i].joint && !I.joints[i].constraint) I.QueueJoint(static_cast<int>(i));
    I.writeOrderDirty = true;
}

void PhysicsWorld::RemoveBody(Rigidbody* b) {
    Impl& I = *impl_;
    int slot = b->slot_;
    if (slot < 0) return;
    BodyRec& r = I.bodies[static_cast<size_t>(slot)];
    if (r.rb) {
        b->velocity_ = FromBt(r.rb->getLinearVelocity());
        b->angularVelocity_ = FromBt(r.rb->getAngularVelocity());
    }
    I.TearDownBody(slot, false);
    b->slot_ = -1;
    ++r.gen;
    r.body = nullptr;
    r.queued = false;
    I.freeBodies.push_back(slot);
    I.writeOrderDirty = true;
}

void PhysicsWorld::BodyChanged(Rigidbody* b) {
    if (b->slot_ < 0) return;
    impl_->QueueBody(b->slot_);
}

void PhysicsWorld::AddJoint(CharacterJoint* j) {
    Impl& I = *impl_;
    int slot = TakeSlot(I.joints, I.freeJoints);
    I.joints[static_cast<size_t>(slot)] = JointRec{};
    I.joints[static_cast<size_t>(slot)].joint = j;
    j->slot_ = slot;
    I.QueueJoint(slot);
}

void PhysicsWorld::RemoveJoint(CharacterJoint* j) {
    Impl& I = *impl_;
    int slot = j->slot_;
    if (slot < 0) return;
    I.TearDownJoint(slot);
    I.joints[static_cast<size_t>(slot)] = JointRec{};
    j->slot_ = -1;
    I.freeJoints.push_back(slot);
}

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

// ------------------------------------------------------------------ building

btTransform PhysicsWorld::Impl::BodyFrameFromTransform(const BodyRec& b) const {
    const Transform* t = b.body->transform();
    Quaternion q = t->rotation();
    return PoseOf(t->position() + q * b.com, q);
}

void PhysicsWorld::Impl::TearDownCollider(int slot) {
    ColliderRec& r = colliders[static_cast<size_t>(slot)];
    switch (r.kind) {
    case ColliderKind::None: break;
    case ColliderKind::Static:
        world->removeCollisionObject(r.object);
        break;
    case ColliderKind::StaticTrigger:
        if (auto* dp = static_cast<btDbvtProxy*>(r.object->getBroadphaseHandle()); !dp->leaf) {
            // Not in the tree yet: give it one so that it leaves like the others.
            pendingLeaves.erase(std::remove(pendingLeaves.begin(), pendingLeaves.end(), dp), pendingLeaves.end());
            dp->leaf = broadphase->m_sets[1].insert(btDbvtVolume::FromMM(dp->m_aabbMin, dp->m_aabbMax), dp);
        }
        broadphase->destroyProxy(r.object->getBroadphaseHandle(), dispatcher.get());
        r.object->setBroadphaseHandle(nullptr);
        --staticTriggerCount;
        break;
    case ColliderKind::BodyTrigger: {
        world->removeCollisionObject(r.object);
        auto& list = bodies[static_cast<size_t>(r.body)].triggers;
        list.erase(std::remove(list.begin(), list.end(), slot), list.end());
        break;
    }
    case ColliderKind::BodySolid: {
        BodyRec& b = bodies[static_cast<size_t>(r.body)];
        // The compound still holds the shape: take the body out until it is rebuilt.
        if (b.inWorld) {
            world->removeRigidBody(b.rb);
            b.inWorld = false;
        }
        if (b.compound) b.compound->removeChildShape(r.shape);
        if (b.rb && b.rb->getCollisionShape() == r.shape) {
            if (!b.placeholder) b.placeholder = new btSphereShape(0.05f);
            b.rb->setCollisionShape(b.placeholder);
        }
        b.solids.erase(std::remove(b.solids.begin(), b.solids.end(), slot), b.solids.end());
        QueueBody(r.body);
        break;
    }
    }
    delete r.object;
    r.object = nullptr;
    delete r.shape;
    r.shape = nullptr;
    r.kind = ColliderKind::None;
    r.body = -1;
}

void PhysicsWorld::Impl::BuildCollider(int slot) {
    ColliderRec& r = colliders[static_cast<size_t>(slot)];
    Collider* c = r.collider;
    int body = ResolveBody(c);
    r.layer = c->layer();
    ColliderGeometry g = ColliderGeometry::Sized(*c, c->transform()->lossyScale());
    r.shape = MakeShape(g);
    r.shape->setUserIndex(slot);
    r.seenVersion = c->transform()->version();
    r.rebuild = false;
    r.moved = false;
    const PhysicMaterial* m = c->sharedMaterial();
    if (body < 0) {
        auto* o = new btCollisionObject();
        o->setCollisionShape(r.shape);
        o->setUserIndex(slot);
        o->setUserIndex2(kObjectCollider);
        o->setWorldTransform(ColliderWorldPose(*c));
        o->setFriction(m ? m->dynamicFriction : 0.6f);
        o->setRestitution(m ? m->bounciness : 0.0f);
        r.object = o;
        if (c->isTrigger()) {
            // Broadphase only, in the fixed tree: a field of plants costs the
            // moving things nothing but their tree queries. The leaf goes in
            // at the end of the flush, with the others made alongside it.
            o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            btVector3 lo, hi;
            r.shape->getAabb(o->getWorldTransform(), lo, hi);
            auto* dp = new (btAlignedAlloc(sizeof(btDbvtProxy), 16)) btDbvtProxy(lo, hi, o, 1, -1);
            dp->m_uniqueId = ++broadphase->m_gid;
            dp->stage = btDbvtBroadphase::STAGECOUNT;
            dp->leaf = nullptr;
            ListAppend(dp, broadphase->m_stageRoots[btDbvtBroadphase::STAGECOUNT]);
            o->setBroadphaseHandle(dp);
            pendingLeaves.push_back(dp);
            r.kind = ColliderKind::StaticTrigger;
            ++staticTriggerCount;
        } else {
            o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            world->addCollisionObject(o, 1, -1);
            o->setActivationState(ISLAND_SLEEPING);
            r.kind = ColliderKind::Static;
        }
        c->transform()->SetMoveListener(this);
        return;
    }
    if (c->transform()->moveListener() == this) {
        bool keep = false;
        for (auto& comp : c->gameObject()->components()) {
            auto* other = dynamic_cast<Collider*>(comp.get());
            if (other && other != c && other->slot_ >= 0) {
                ColliderKind k = colliders[static_cast<size_t>(other->slot_)].kind;
                if (k == ColliderKind::Static || k == ColliderKind::StaticTrigger) keep = true;
            }
        }
        if (!keep) c->transform()->SetMoveListener(nullptr);
    }
    BodyRec& b = bodies[static_cast<size_t>(body)];
    r.body = body;
    if (c->isTrigger()) {
        auto* o = new btCollisionObject();
        o->setCollisionShape(r.shape);
        o->setUserIndex(slot);
        o->setUserIndex2(kObjectCollider);
        o->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        o->setActivationState(DISABLE_DEACTIVATION);
        btTransform world0 = ColliderWorldPose(*c);
        btTransform frame = BodyFrameFromTransform(b);
        r.local = frame.inverse() * world0;
        o->setWorldTransform(world0);
        r.object = o;
        world->addCollisionObject(o, 1, -1);
        b.triggers.push_back(slot);
        r.kind = ColliderKind::BodyTrigger;
    } else {
        b.solids.push_back(slot);
        r.kind = ColliderKind::BodySolid;
        QueueBody(body);
    }
}

void PhysicsWorld::Impl::TearDownBody(int slot, bool keepRigidBody) {
    BodyRec& b = bodies[static_cast<size_t>(slot)];
    // Joints on this body let go; they come back with it.
    for (size_t i = 0; i < joints.size(); ++i)
        if (joints[i].joint && joints[i].constraint && (joints[i].bodyA == slot || joints[i].bodyB == slot)) {
            TearDownJoint(static_cast<int>(i));
            QueueJoint(static_cast<int>(i));
        }
    if (!keepRigidBody) {
        std::vector<int> parts = b.solids;
        parts.insert(parts.end(), b.triggers.begin(), b.triggers.end());
        for (int s : parts) {
            ColliderRec& r = colliders[static_cast<size_t>(s)];
            if (!r.collider) continue;
            TearDownCollider(s);
            r.rebuild = true;
            QueueCollider(s);
        }
        for (auto& w : wheels)
            if (w.wheel && w.body == slot) {
                w.body = -1;
                w.resolve = true;
            }
    }
    if (b.rb && b.inWorld) world->removeRigidBody(b.rb);
    b.inWorld = false;
    if (!keepRigidBody) {
        delete b.rb;
        b.rb = nullptr;
        delete b.compound;
        b.compound = nullptr;
        delete b.placeholder;
        b.placeholder = nullptr;
        b.solids.clear();
        b.triggers.clear();
    }
}

void PhysicsWorld::Impl::BuildBody(int slot) {
    BodyRec& b = bodies[static_cast<size_t>(slot)];
    Rigidbody* body = b.body;
    b.rebuild = false;
    bool hadBody = b.rb != nullptr;
    btVector3 keepV = hadBody ? b.rb->getLinearVelocity() : ToBt(body->velocity_);
    btVector3 keepW = hadBody ? b.rb->getAngularVelocity() : ToBt(body->angularVelocity_);
    if (b.rb && b.inWorld) {
        world->removeRigidBody(b.rb);
        b.inWorld = false;
    }
    // Centre of mass: as set, or the volume-weighted middle of the solid shapes.
    Transform* t = body->transform();
    if (body->customCenterOfMass_) {
        b.com = body->centerOfMass_;
    } else {
        Vector3 sum{};
        float vol = 0;
        Quaternion inv = Quaternion::Inverse(t->rotation());
        for (int s : b.solids) {
            ColliderGeometry g = ColliderGeometry::Of(*colliders[static_cast<size_t>(s)].collider);
            float v = std::max(ShapeVolume(g), 1e-6f);
            sum += (inv * (g.position - t->position())) * v;
            vol += v;
        }
        b.com = vol > 0 ? sum / vol : Vector3{};
        body->centerOfMass_ = b.com;
    }
    btTransform frame = BodyFrameFromTransform(b);
    btTransform inv = frame.inverse();
    // The body's triggers were placed against its frame when they joined it;
    // the centre of mass (and so the frame) may have moved since.
    for (int s : b.triggers) {
        ColliderRec& r = colliders[static_cast<size_t>(s)];
        if (r.collider) r.local = inv * ColliderWorldPose(*r.collider);
    }
    b.layerBits = 0;
    for (int s : b.solids) {
        ColliderRec& r = colliders[static_cast<size_t>(s)];
        r.local = inv * ColliderWorldPose(*r.collider);
        r.seenVersion = r.collider->transform()->version();
        r.layer = r.collider->layer();
        b.layerBits |= 1u << (r.layer & 31);
    }
    // One shape centred on the centre of mass is the body's shape itself;
    // others go in a compound (whose pairs cost more to make).
    delete b.compound;
    b.compound = nullptr;
    btCollisionShape* shape = nullptr;
    if (b.solids.size() == 1 && CloseTransforms(colliders[static_cast<size_t>(b.solids[0])].local, btTransform::getIdentity())) {
        shape = colliders[static_cast<size_t>(b.solids[0])].shape;
    } else if (!b.solids.empty()) {
        b.compound = new btCompoundShape(true, static_cast<int>(b.solids.size()));
        for (int s : b.solids) b.compound->addChildShape(colliders[static_cast<size_t>(s)].local, colliders[static_cast<size_t>(s)].shape);
        shape = b.compound;
    } else {
        if (!b.placeholder) b.placeholder = new btSphereShape(0.05f);
        shape = b.placeholder;
    }
    if (!b.rb) {
        btRigidBody::btRigidBodyConstructionInfo info(body->mass_, nullptr, shape, btVector3(1, 1, 1));
        b.rb = new btRigidBody(info);
    } else {
        b.rb->setCollisionShape(shape);
    }
    btRigidBody* rb = b.rb;
    rb->setUserIndex(slot);
    rb->setUserIndex2(kObjectBody);
    rb->setWorldTransform(frame);
    rb->setInterpolationWorldTransform(frame);
    rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb->setSleepingThresholds(0.05f, 0.05f);
    if (!b.solids.empty()) {
        const PhysicMaterial* m = colliders[static_cast<size_t>(b.solids.front())].collider->sharedMaterial();
        rb->setFriction(m ? m->dynamicFriction : 0.6f);
        rb->setRestitution(m ? m->bounciness : 0.0f);
    }
    b.seenVersion = t->version();
    world->addRigidBody(rb, 1, -1);
    b.inWorld = true;
    ApplyBodyMaterial(b);
    if (!body->isKinematic_) {
        rb->setLinearVelocity(keepV);
        rb->setAngularVelocity(keepW);
    }
    PlaceBodyTriggers(b);
    int depth = 0;
    for (Transform* p = t->parent(); p; p = p->parent()) ++depth;
    b.depth = depth;
    writeOrderDirty = true;
}

// Mass, kinematic switch, drag, gravity and constraints of a built body.
void PhysicsWorld::Impl::ApplyBodyMaterial(BodyRec& b) {
    Rigidbody* body = b.body;
    btRigidBody* rb = b.rb;
    if (body->isKinematic_) {
        rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        rb->setMassProps(0, btVector3(0, 0, 0));
        rb->updateInertiaTensor();  // or the solver still turns it as the light body it was
        rb->setLinearVelocity(btVector3(0, 0, 0));
        rb->setAngularVelocity(btVector3(0, 0, 0));
        rb->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        rb->setCollisionFlags(rb->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        float mass = std::max(body->mass_, 1e-4f);
        btVector3 inertia(1, 1, 1);
        if (!b.solids.empty()) rb->getCollisionShape()->calculateLocalInertia(mass, inertia);
        else inertia = btVector3(1, 1, 1) * (0.1f * mass);
        rb->setMassProps(mass, inertia);
        rb->updateInertiaTensor();
        rb->forceActivationState(ACTIVE_TAG);
        rb->setDeactivationTime(0);
    }
    rb->setDamping(1 - std::exp(-std::max(body->drag_, 0.0f)), 1 - std::exp(-std::max(body->angularDrag_, 0.0f)));
    rb->setGravity(body->useGravity_ ? ToBt(gravity) : btVector3(0, 0, 0));
    RigidbodyConstraints c = body->constraints_;
    rb->setLinearFactor(btVector3(HasConstraint(c, RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                                  HasConstraint(c, RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                                  HasConstraint(c, RigidbodyConstraints::FreezePositionZ) ? 0 : 1));
    rb->setAngularFactor(btVector3(HasConstraint(c, RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                                   HasConstraint(c, RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                                   HasConstraint(c, RigidbodyConstraints::FreezeRotationZ) ? 0 : 1));
}

void PhysicsWorld::Impl::PlaceBodyTriggers(BodyRec& b) {
    if (b.triggers.empty()) return;
    const btTransform& frame = b.rb->getWorldTransform();
    for (int s : b.triggers) {
        ColliderRec& r = colliders[static_cast<size_t>(s)];
        r.object->setWorldTransform(frame * r.local);
    }
}

void PhysicsWorld::Impl::TeleportBody(BodyRec& b) {
    btTransform frame = BodyFrameFromTransform(b);
    b.rb->setWorldTransform(frame);
    b.rb->setInterpolationWorldTransform(frame);
    if (!b.rb->isKinematicObject()) b.rb->activate(true);
    world->updateSingleAabb(b.rb);
    PlaceBodyTriggers(b);
}

void PhysicsWorld::Impl::MoveStaticProxy(ColliderRec& r) {
    Collider* c = r.collider;
    ColliderGeometry now = ColliderGeometry::Sized(*c, c->transform()->lossyScale());
    btVector3 lo0, hi0;
    r.shape->getAabb(btTransform::getIdentity(), lo0, hi0);
    btVector3 he = ToBt(now.LocalHalfExtents());
    if ((((hi0 - lo0) * 0.5f) - he).length2() > 1e-6f) {  // scaled: a new shape
        TearDownCollider(static_cast<int>(&r - colliders.data()));
        BuildCollider(static_cast<int>(&r - colliders.data()));
        return;
    }
    r.moved = false;
    r.seenVersion = c->transform()->version();
    r.object->setWorldTransform(ColliderWorldPose(*c));
    if (r.kind == ColliderKind::Static) {
        world->updateSingleAabb(r.object);
        return;
    }
    btVector3 lo, hi;
    r.shape->getAabb(r.object->getWorldTransform(), lo, hi);
    auto* dp = static_cast<btDbvtProxy*>(r.object->getBroadphaseHandle());
    btDbvtVolume v = btDbvtVolume::FromMM(lo, hi);
    if (dp->leaf) broadphase->m_sets[dp->stage == btDbvtBroadphase::STAGECOUNT ? 1 : 0].update(dp->leaf, v);
    dp->m_aabbMin = lo;
    dp->m_aabbMax = hi;
    broadphase->m_needcleanup = true;
}

// New static triggers enter the fixed tree in bit-reversed order: a field's
// plants come in row by row, and the tree grows deep and slow to search and
// to extend when leaves go in in that order.
void PhysicsWorld::Impl::InsertPendingLeaves() {
    const size_t n = pendingLeaves.size();
    if (n == 0) return;
    int bits = 0;
    while ((size_t{1} << bits) < n) ++bits;
    for (size_t i = 0, end = size_t{1} << bits; i < end; ++i) {
        size_t k = 0;
        for (int b = 0; b < bits; ++b)
            if (i & (size_t{1} << b)) k |= size_t{1} << (bits - 1 - b);
        if (k >= n) continue;
        btDbvtProxy* dp = pendingLeaves[k];
        dp->leaf = broadphase->m_sets[1].insert(btDbvtVolume::FromMM(dp->m_aabbMin, dp->m_aabbMax), dp);
    }
    pendingLeaves.clear();
    broadphase->m_needcleanup = true;
}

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

void PhysicsWorld::Impl::SyncBodyChildren(BodyRec& b) {
    btTransform inv;
    bool haveInv = false;
    bool compoundChanged = false;
    for (size_t i = 0; i < b.solids.size(); ++i) {
        ColliderRec& r = colliders[static_cast<size_t>(b.solids[i])];
        int layer = r.collider->layer();
        if (layer != r.layer) {
            r.layer = layer;
            b.layerBits = 0;
            for (int s : b.solids) b.layerBits |= 1u << (colliders[static_cast<size_t>(s)].layer & 31);
        }
        uint32_t v = r.collider->transform()->version();
        if (v == r.seenVersion) continue;
        r.seenVersion = v;
        if (!haveInv) {
            inv = BodyFrameFromTransform(b).inverse();
            haveInv = true;
        }
        btTransform local = inv * ColliderWorldPose(*r.collider);
        if (!CloseTransforms(local, r.local)) {
            r.local = local;
            if (!b.compound) {
                QueueBody(static_cast<int>(&b - bodies.data()));  // off the centre now: a compound
                continue;
            }
            b.compound->updateChildTransform(static_cast<int>(i), local, false);
            compoundChanged = true;
        }
    }
    if (compoundChanged) {
        b.compound->recalculateLocalAabb();
        world->updateSingleAabb(b.rb);
    }
    for (int s : b.triggers) {
        ColliderRec& r = colliders[static_cast<size_t>(s)];
        r.layer = r.collider->layer();
        uint32_t v = r.collider->transform()->version();
        if (v == r.seenVersion) continue;
        r.seenVersion = v;
        if (!haveInv) {
            inv = BodyFrameFromTransform(b).inverse();
            haveInv = true;
        }
        r.local = inv * ColliderWorldPose(*r.collider);
        r.object->setWorldTransform(b.rb->getWorldTransform() * r.local);
    }
}

void PhysicsWorld::Impl::SyncBodiesFromTransforms() {
    for (BodyRec& b : bodies) {
        if (!b.body || !b.inWorld) continue;
        uint32_t v = b.body->transform()->version();
        if (v != b.seenVersion) {
            b.seenVersion = v;
            TeleportBody(b);
        }
        SyncBodyChildren(b);
    }
}

void PhysicsWorld::Impl::UpdateWriteOrder() {
    writeOrder.clear();
    for (size_t i = 0; i < bodies.size(); ++i)
        if (bodies[i].body) writeOrder.push_back(static_cast<int>(i));
    std::stable_sort(writeOrder.begin(), writeOrder.end(), [&](int a, int b) {
        return bodies[static_cast<size_t>(a)].depth < bodies[static_cast<size_t>(b)].depth;
    });
    writeOrderDirty = false;
}

void PhysicsWorld::Impl::WriteBodiesToTransforms() {
    if (writeOrderDirty) UpdateWriteOrder();
    for (int s : writeOrder) {
        BodyRec& b = bodies[static_cast<size_t>(s)];
        if (!b.body || !b.inWorld) continue;
        bool moves = b.kinematicMove || (!b.rb->isKinematicObject() && b.rb->isActive());
        b.kinematicMove = false;
        if (!moves) continue;
        const btTransform& w = b.rb->getWorldTransform();
        Quaternion q = FromBt(w.getRotation()).normalized();
        Vector3 p = FromBt(w.getOrigin()) - q * b.com;
        b.body->transform()->SetPositionAndRotation(p, q);
        PlaceBodyTriggers(b);
    }
    // Versions after all writes: a parent's write moves its children too.
    for (int s : writeOrder) {
        BodyRec& b = bodies[static_cast<size_t>(s)];
        if (!b.body || !b.inWorld) continue;
        b.seenVersion = b.body->transform()->version();
        for (int c : b.solids) {
            ColliderRec& r = colliders[static_cast<size_t>(c)];
            r.seenVersion = r.collider->transform()->version();
        }
        for (int c : b.triggers) {
            ColliderRec& r = colliders[static_cast<size_t>(c)];
            r.seenVersion = r.collider->transform()->version();
        }
    }
}

// ------------------------------------------------------------------ joints

namespace {

// Which axis may turn least: it goes in the middle of the rotation order,
// where the angle must stay within +-90 degrees.
RotateOrder OrderFor(float twistRange, float swing1, float swing2) {
    if (twistRange <= swing1 && twistRange <= swing2) return RO_YXZ;
    if (swing1 <= swing2) return RO_XYZ;
    return RO_XZY;
}

float ClampLimit(float degrees) { return std::clamp(degrees, -177.0f, 177.0f); }

void ApplyJointLimits(btGeneric6DofSpring2Constraint* c, const CharacterJoint& j) {
    float lo = ClampLimit(j.lowTwistLimit().limit), hi = ClampLimit(j.highTwistLimit().limit);
    if (lo > hi) std::swap(lo, hi);
    float s1 = std::fabs(ClampLimit(j.swing1Limit().limit)), s2 = std::fabs(ClampLimit(j.swing2Limit().limit));
    float twistRange = std::max(std::fabs(lo), std::fabs(hi));
    RotateOrder order = OrderFor(twistRange, s1, s2);
    // The middle axis of the order can not pass 90 degrees.
    auto middle = [&](float v) { return std::min(v, 89.0f); };
    if (order == RO_YXZ) { lo = std::max(lo, -89.0f); hi = middle(hi); }
    if (order == RO_XYZ) s1 = middle(s1);
    if (order == RO_XZY) s2 = middle(s2);
    c->setRotationOrder(order);
    c->setLimit(3, lo * SIMD_RADS_PER_DEG, hi * SIMD_RADS_PER_DEG);
    c->setLimit(4, -s1 * SIMD_RADS_PER_DEG, s1 * SIMD_RADS_PER_DEG);
    c->setLimit(5, -s2 * SIMD_RADS_PER_DEG, s2 * SIMD_RADS_PER_DEG);
    c->setBounce(3, std::max(j.lowTwistLimit().bounciness, j.highTwistLimit().bounciness));
    c->setBounce(4, j.swing1Limit().bounciness);
    c->setBounce(5, j.swing2Limit().bounciness);
}

} // namespace

void PhysicsWorld::Impl::BuildJoint(int slot) {
    JointRec& jr = joints[static_cast<size_t>(slot)];
    CharacterJoint* j = jr.joint;
    jr.rebuild = false;
    int a = ResolveBody(j);
    int b = -1;
    if (Rigidbody* cb = j->connectedBody()) {
        if (!cb->isActiveAndEnabled() || cb->slot_ < 0) return;  // comes back with the body
        b = cb->slot_;
    }
    if (a < 0 || a == b) return;
    BodyRec& A = bodies[static_cast<size_t>(a)];
    if (!A.rb) return;
    if (!j->snapshotTaken_) j->Snapshot();
    // Frames in each body's centre-of-mass frame.
    btTransform fa(ToBt(j->frameARot_), ToBt(j->frameAPos_ - A.com));
    btGeneric6DofSpring2Constraint* c;
    if (b >= 0) {
        BodyRec& B = bodies[static_cast<size_t>(b)];
        if (!B.rb) return;
        btTransform fb(ToBt(j->frameBRot_), ToBt(j->frameBPos_ - B.com));
        c = new btGeneric6DofSpring2Constraint(*A.rb, *B.rb, fa, fb);
        B.rb->activate(true);
    } else {
        // Held to the world: the frame stays where the snapshot found it.
        btTransform fw(ToBt(j->frameBRot_), ToBt(j->frameBPos_));
        c = new btGeneric6DofSpring2Constraint(btTypedConstraint::getFixedBody(), *A.rb, fw, fa);
    }
    c->setLinearLowerLimit(btVector3(0, 0, 0));
    c->setLinearUpperLimit(btVector3(0, 0, 0));
    // A hitch is a ball joint: its drift is pulled back hard.
    for (int axis = 0; axis < 3; ++axis) {
        c->setParam(BT_CONSTRAINT_STOP_ERP, 0.8f, axis);
        c->setParam(BT_CONSTRAINT_STOP_CFM, 0.0f, axis);
    }
    ApplyJointLimits(c, *j);
    world->addConstraint(c, !j->enableCollision());
    A.rb->activate(true);
    jr.constraint = c;
    jr.bodyA = a;
    jr.bodyB = b;
}

void PhysicsWorld::Impl::TearDownJoint(int slot) {
    JointRec& j = joints[static_cast<size_t>(slot)];
    if (!j.constraint) return;
    world->removeConstraint(j.constraint);
    for (int s : {j.bodyA, j.bodyB})
        if (s >= 0 && bodies[static_cast<size_t>(s)].rb) bodies[static_cast<size_t>(s)].rb->activate(true);
    delete j.constraint;
    j.constraint = nullptr;
    j.bodyA = j.bodyB = -1;
}

void PhysicsWorld::JointChanged(CharacterJoint* j, bool rebuild) {
    if (j->slot_ < 0) return;
    Impl& I = *impl_;
    JointRec& r = I.joints[static_cast<size_t>(j->slot_)];
    if (rebuild || !r.constraint) {
        I.QueueJoint(j->slot_);
        return;
    }
    ApplyJointLimits(r.constraint, *j);
    for (int s : {r.bodyA, r.bodyB})
        if (s >= 0 && I.bodies[static_cast<size_t>(s)].rb) I.bodies[static_cast<size_t>(s)].rb->activate(true);
}

// ------------------------------------------------------------------ step

void PhysicsWorld::Step(float dt) {
    Impl& I = *impl_;
    if (!(dt > 0)) return;
    I.Flush();
    I.SyncBodiesFromTransforms();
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

// ------------------------------------------------------------------ pairs

int PhysicsWorld::Impl::ColliderOf(const btCollisionObject* o, int childIndex) const {
    int slot = o->getUserIndex();
    if (o->getUserIndex2() == kObjectCollider) return slot;
    if (o->getUserIndex2() != kObjectBody) return -1;
    const BodyRec& b = bodies[static_cast<size_t>(slot)];
    if (!b.compound) return b.solids.size() == 1 ? b.solids[0] : -1;
    if (o->getCollisionShape() != b.compound || childIndex < 0 || childIndex >= b.compound->getNumChildShapes()) return -1;
    return b.compound->getChildShape(childIndex)->getUserIndex();
}

bool PhysicsWorld::Impl::IsTriggerObject(const btCollisionObject* o) const {
    if (o->getUserIndex2() != kObjectCollider) return false;
    ColliderKind k = colliders[static_cast<size_t>(o->getUserIndex())].kind;
    return k == ColliderKind::StaticTrigger || k == ColliderKind::BodyTrigger;
}

void PhysicsWorld::Impl::TriggerPair(const btCollisionObject* o0, const btCollisionObject* o1) {
    ForEachColliderOf(o0, [&](int a) {
        const ColliderRec& ra = colliders[static_cast<size_t>(a)];
        ColliderGeometry ga = ColliderGeometry::Of(*ra.collider);
        ForEachColliderOf(o1, [&](int b) {
            const ColliderRec& rb = colliders[static_cast<size_t>(b)];
            if (a == b || (ra.body >= 0 && ra.body == rb.body) || !LayersCollide(ra.layer, rb.layer)) return;
            if (ga.Overlaps(ColliderGeometry::Of(*rb.collider))) newTriggerPairs.push_back(PairKey(a, b));
        });
    });
}

void PhysicsWorld::Impl::CollectPairs() {
    newTouchPairs.clear();
    newTouchContacts.clear();
    contacts.clear();
    events.clear();
    deliverIndex = 0;
    const int n = dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const int np = m->getNumContacts();
        if (np == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const btManifoldPoint& first = m->getContactPoint(0);
        int a = ColliderOf(o0, first.m_index0), b = ColliderOf(o1, first.m_index1);
        if (a < 0 || b < 0 || a == b) continue;
        ColliderRec& ra = colliders[static_cast<size_t>(a)];
        ColliderRec& rb = colliders[static_cast<size_t>(b)];
        if (!ra.collider || !rb.collider) continue;
        if (!LayersCollide(ra.layer, rb.layer)) continue;
        float minD = first.getDistance();
        for (int k = 1; k < np; ++k) minD = std::min(minD, m->getContactPoint(k).getDistance());
        uint64_t key = PairKey(a, b);
        // Solids: one side must be a dynamic body.
        auto dynamicSide = [&](const ColliderRec& r) {
            return r.body >= 0 && !bodies[static_cast<size_t>(r.body)].rb->isKinematicObject();
        };
        if (!dynamicSide(ra) && !dynamicSide(rb)) continue;
        bool was = std::binary_search(touchPairs.begin(), touchPairs.end(), key);
        if (minD > (was ? kTouchKeep : kTouchStart)) continue;
        newTouchPairs.push_back(key);
        if (was) continue;
        // A new touch: record it from the lower slot's side.
        int lo = PairLo(key);
        bool loIs0 = (lo == a);
        ContactRecord rec;
        const btCollisionObject* loObj = loIs0 ? o0 : o1;
        const btCollisionObject* hiObj = loIs0 ? o1 : o0;
        auto velocityAt = [&](const btCollisionObject* o, const btVector3& p) {
            if (o->getUserIndex2() != kObjectBody) {
                int s = o->getUserIndex();
                int bs = colliders[static_cast<size_t>(s)].body;
                if (bs < 0) return btVector3(0, 0, 0);
                o = bodies[static_cast<size_t>(bs)].rb;
            }
            const BodyRec& br = bodies[static_cast<size_t>(o->getUserIndex())];
            btVector3 rel = p - br.rb->getCenterOfMassPosition();
            return br.preVelocity + br.preAngular.cross(rel);
        };
        for (int k = 0; k < np && rec.count < Collision::kMaxContacts; ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            if (p.getDistance() > kTouchKeep) continue;
            ContactPoint& cp = rec.points[rec.count++];
            btVector3 mid = (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f;
            btVector3 normal = loIs0 ? p.m_normalWorldOnB : -p.m_normalWorldOnB;
            cp.point = FromBt(mid);
            cp.normal = FromBt(normal);
            cp.separation = p.getDistance();
            rec.impulse += FromBt(normal * p.getAppliedImpulse());
            if (rec.count == 1) rec.relativeVelocity = FromBt(velocityAt(hiObj, mid) - velocityAt(loObj, mid));
        }
        if (rec.count == 0) continue;
        newTouchContacts.emplace_back(key, static_cast<int>(contacts.size()));
        contacts.push_back(rec);
    }
    std::sort(newTriggerPairs.begin(), newTriggerPairs.end());
    newTriggerPairs.erase(std::unique(newTriggerPairs.begin(), newTriggerPairs.end()), newTriggerPairs.end());
    std::sort(newTouchPairs.begin(), newTouchPairs.end());
    newTouchPairs.erase(std::unique(newTouchPairs.begin(), newTouchPairs.end()), newTouchPairs.end());
    std::sort(newTouchContacts.begin(), newTouchContacts.end());

    auto makeEvent = [&](EventType type, uint64_t key, int contact) {
        int a = PairLo(key), b = PairHi(key);
        events.push_back(PairEvent{type, a, b, colliders[static_cast<size_t>(a)].gen,
                                   colliders[static_cast<size_t>(b)].gen, contact, false});
    };
    // Trigger exits, then enters, then new touches, each in pair order.
    for (size_t i = 0, j = 0; i < triggerPairs.size(); ++i) {
        while (j < newTriggerPairs.size() && newTriggerPairs[j] < triggerPairs[i]) ++j;
        if (j < newTriggerPairs.size() && newTriggerPairs[j] == triggerPairs[i]) continue;
        uint64_t k = triggerPairs[i];
        --colliders[static_cast<size_t>(PairLo(k))].triggerPairs;
        --colliders[static_cast<size_t>(PairHi(k))].triggerPairs;
        makeEvent(EventType::TriggerExit, k, -1);
    }
    for (size_t j = 0, i = 0; j < newTriggerPairs.size(); ++j) {
        while (i < triggerPairs.size() && triggerPairs[i] < newTriggerPairs[j]) ++i;
        if (i < triggerPairs.size() && triggerPairs[i] == newTriggerPairs[j]) continue;
        uint64_t k = newTriggerPairs[j];
        ++colliders[static_cast<size_t>(PairLo(k))].triggerPairs;
        ++colliders[static_cast<size_t>(PairHi(k))].triggerPairs;
        makeEvent(EventType::TriggerEnter, k, -1);
    }
    for (auto& [key, index] : newTouchContacts) makeEvent(EventType::Collision, key, index);
    triggerPairs.swap(newTriggerPairs);
    touchPairs.swap(newTouchPairs);
}

void PhysicsWorld::Impl::KillEventsOf(int slot) {
    for (size_t i = deliverIndex; i < events.size(); ++i)
        if (events[i].a == slot || events[i].b == slot) events[i].dead = true;
}

void PhysicsWorld::Impl::DeliverTrigger(Collider* self, Collider* other, bool enter) {
    Ref<Collider> otherAlive(other);
    ForEachReceiver(self, [&](Behaviour* beh) {
        Collider* o = otherAlive.get();
        if (!o) return false;
        if (enter) beh->OnTriggerEnter(*o);
        else beh->OnTriggerExit(*o);
        return true;
    });
}


void PhysicsWorld::Impl::Deliver(const PairEvent& e) {
    ColliderRec& ra = colliders[static_cast<size_t>(e.a)];
    ColliderRec& rb = colliders[static_cast<size_t>(e.b)];
    if (!ra.collider || !rb.collider || ra.gen != e.genA || rb.gen != e.genB) return;
    Ref<Collider> a(ra.collider), b(rb.collider);
    if (e.type == EventType::Collision) {
        const ContactRecord& rec = contacts[static_cast<size_t>(e.contact)];
        for (int side = 0; side < 2; ++side) {
            Collider* self = side == 0 ? a.get() : b.get();
            Collider* other = side == 0 ? b.get() : a.get();
            if (!self || !other) return;
            Collision col;
            col.collider = other;
            col.rigidbody = other->attachedRigidbody();
            col.gameObject = other->gameObject();
            col.transform = other->transform();
            col.thisCollider = self;
            float s = side == 0 ? 1.0f : -1.0f;
            col.relativeVelocity = rec.relativeVelocity * s;
            col.impulse = rec.impulse * s;
            col.contactCount = rec.count;
            for (int k = 0; k < rec.count; ++k) {
                ContactPoint& cp = col.contactArray[static_cast<size_t>(k)];
                cp = rec.points[k];
                cp.normal = cp.normal * s;
                cp.thisCollider = self;
                cp.otherCollider = other;
            }
            Ref<Collider> otherAlive(other);
            ForEachReceiver(self, [&](Behaviour* beh) {
                if (!otherAlive) return false;
                beh->OnCollisionEnter(col);
                return true;
            });
        }
        return;
    }
    bool enter = e.type == EventType::TriggerEnter;
    for (int side = 0; side < 2; ++side) {
        Collider* self = side == 0 ? a.get() : b.get();
        Collider* other = side == 0 ? b.get() : a.get();
        if (!self || !other) return;
        DeliverTrigger(self, other, enter);
    }
}

void PhysicsWorld::DeliverCallbacks() {
    Impl& I = *impl_;
    if (I.delivering) return;
    I.delivering = true;
    for (I.deliverIndex = 0; I.deliverIndex < I.events.size(); ++I.deliverIndex) {
        PairEvent e = I.events[I.deliverIndex];
        if (e.dead) continue;
        I.Deliver(e);
    }
    I.events.clear();
    I.deliverIndex = 0;
    I.delivering = false;
}

} // namespace furrow
