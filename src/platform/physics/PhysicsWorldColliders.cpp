// Colliders in the physics world: a static solid is its own Bullet object, a
// static trigger (a crop plant) only a leaf of the broadphase's tree of static
// triggers, a body's solid a child shape of the body's compound, a body's
// trigger an object that follows its body.
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/core/GameObject.h"
#include "platform/physics/ColliderGeometry.h"
#include "platform/physics/PhysicMaterial.h"
#include <algorithm>

namespace furrow {

namespace {

// Makes a new shape that the caller owns; BuildCollider keeps it in the record and
// TearDownCollider deletes it. Sizes are held at 1e-3 or more, so a collider scaled to nothing
// still has a shape with some extent.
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
        // A capsule whose straight part has all but vanished is made as a plain sphere.
        if (g.halfSegment <= 1e-4f) return new btSphereShape(r);
        // Bullet's capsule height is the distance between the centres of the two caps, not the
        // full length. A halfSegment of 0.5 with radius 0.3 gives a height of 1 and a capsule 1.6
        // long.
        float h = g.halfSegment * 2;
        if (g.axis == 0) return new btCapsuleShapeX(r, h);
        if (g.axis == 2) return new btCapsuleShapeZ(r, h);
        return new btCapsuleShape(r, h);
    }
    }
    return new btSphereShape(0.5f);
}

} // namespace

// Called through the move listener that BuildCollider sets. Only static kinds are marked: parts of
// a body are found by version in SyncBodyChildren, and a collider not built yet reads its pose
// when it is.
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

// Registers the collider and queues it. The shape and the Bullet object come later, in
// BuildCollider.
void PhysicsWorld::AddCollider(Collider* c) {
    Impl& I = *impl_;
    int slot = TakeFreshSlot(I.colliders, I.freeColliders);
    ColliderRec& r = I.colliders[static_cast<size_t>(slot)];
    r.collider = c;
    r.layer = c->layer();
    c->slot_ = slot;
    I.QueueCollider(slot);
}

// Works in a fixed order: forget the pairs, take down the Bullet side, free the slot, and only
// then call out with the trigger exits. The callbacks thus see a world that no longer has this
// collider.
void PhysicsWorld::RemoveCollider(Collider* c) {
    Impl& I = *impl_;
    int slot = c->slot_;
    if (slot < 0) return;
    // Cleared first, which also makes a second removal return at the test above.
    c->slot_ = -1;
    ColliderRec& r = I.colliders[static_cast<size_t>(slot)];
    // Pairs first: their exits go out once the collider is out of the world.
    std::vector<Collider*> exits;
    if (r.triggerPairs > 0) {
        std::erase_if(I.triggerPairs, [&](uint64_t k) {
            if (PairLo(k) != slot && PairHi(k) != slot) return false;
            int other = PairLo(k) == slot ? PairHi(k) : PairLo(k);
            ColliderRec& o = I.colliders[static_cast<size_t>(other)];
            // Both sides of a pair count it, so the partner's count goes down with each erased
            // key; this collider's own is zeroed after the loop.
            --o.triggerPairs;
            if (o.collider) exits.push_back(o.collider);
            return true;
        });
        r.triggerPairs = 0;
    }
    // Touching pairs of solids are dropped here without an exit call; only trigger pairs are
    // collected for one.
    std::erase_if(I.touchPairs, [&](uint64_t k) { return PairLo(k) == slot || PairHi(k) == slot; });
    I.KillEventsOf(slot);
    I.TearDownCollider(slot);
    if (Transform* t = c->transform(); t && t->moveListener() == &I) {
        bool keep = false;
        // The listener is shared by the whole object, so it stays while another registered
        // collider on it may still need it.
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
    // A callback can destroy either collider, so both are held as Ref and tested again after each
    // call. The record r is not used from here on, because a callback may also add colliders and
    // take over the slot.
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

void PhysicsWorld::ColliderLayerChanged(Collider* c) { impl_->PartLayerChanged(*c); }

// Only marks the record; the old shape stays in use until the queue is worked through.
void PhysicsWorld::ColliderChanged(Collider* c) {
    if (c->slot_ < 0) return;
    ColliderRec& r = impl_->colliders[static_cast<size_t>(c->slot_)];
    r.rebuild = true;
    impl_->QueueCollider(c->slot_);
}

// Undoes BuildCollider according to the kind it left behind and resets the record to None. On a
// record never built it changes nothing in the world. It does not queue the collider again;
// callers that want it back do so themselves.
void PhysicsWorld::Impl::TearDownCollider(int slot) {
    ColliderRec& r = colliders[static_cast<size_t>(slot)];
    switch (r.kind) {
    case ColliderKind::None: break;
    case ColliderKind::Static:
        world->removeCollisionObject(r.object);
        break;
    case ColliderKind::StaticTrigger: {
        // Its leaf and pairs go; the proxy is ours (made below), so is its end.
        auto* dp = static_cast<btDbvtProxy*>(r.object->getBroadphaseHandle());
        // A proxy has no leaf until InsertPendingLeaves has run. Until then it is in the pending
        // list and must leave it, or a freed proxy would be inserted.
        if (dp->leaf) broadphase->staticTriggers.remove(dp->leaf);
        else pendingLeaves.erase(std::remove(pendingLeaves.begin(), pendingLeaves.end(), dp), pendingLeaves.end());
        // The pair cache holds pointers to the proxy, so its pairs go before the memory does.
        broadphase->getOverlappingPairCache()->removeOverlappingPairsContainingProxy(dp, dispatcher.get());
        btAlignedFree(dp);
        broadphase->m_needcleanup = true;
        // The object is deleted below and must not keep a handle to the freed proxy.
        r.object->setBroadphaseHandle(nullptr);
        --staticTriggerCount;
        break;
    }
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
        // Applies when the body used this single shape directly. The placeholder takes over, so
        // the body does not point at the shape deleted below.
        if (b.rb && b.rb->getCollisionShape() == r.shape) {
            if (!b.placeholder) b.placeholder = new btSphereShape(0.05f);
            b.rb->setCollisionShape(b.placeholder);
        }
        b.solids.erase(std::remove(b.solids.begin(), b.solids.end(), slot), b.solids.end());
        // The body stays out of the world until BuildBody has made its shape again from the
        // remaining solids.
        QueueBody(r.body);
        break;
    }
    }
    // Null for a body's solid, which has no object of its own; deleting null does nothing.
    delete r.object;
    r.object = nullptr;
    delete r.shape;
    r.shape = nullptr;
    r.kind = ColliderKind::None;
    r.body = -1;
}

// Builds a collider from nothing. The record must be empty, since the pointers are overwritten
// without being freed, so an earlier build has to be torn down first. ResolveBody picks the path:
// no body means a static object, otherwise the collider joins the body as a trigger or a solid.
void PhysicsWorld::Impl::BuildCollider(int slot) {
    ColliderRec& r = colliders[static_cast<size_t>(slot)];
    Collider* c = r.collider;
    int body = ResolveBody(c);
    r.layer = c->layer();
    // The scale goes into the shape's size, as a Bullet transform carries only position and
    // rotation. A change of scale therefore needs a new shape, which MoveStaticProxy checks for.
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
            // Broadphase only, in the static triggers' tree: a field of plants
            // costs the moving things nothing but their tree queries. The leaf
            // goes in at the end of the flush, with the others made alongside it.
            o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            btVector3 lo, hi;
            r.shape->getAabb(o->getWorldTransform(), lo, hi);
            // The bounds are stored in the proxy itself, and InsertPendingLeaves reads them from
            // there. The memory comes from btAlignedAlloc, so TearDownCollider has to release it
            // with btAlignedFree.
            auto* dp = new (btAlignedAlloc(sizeof(btDbvtProxy), 16)) btDbvtProxy(lo, hi, o, 1, -1);
            // Bullet's pair cache tells proxies apart by this number, so it is drawn from the
            // broadphase's own counter.
            dp->m_uniqueId = ++broadphase->m_gid;
            dp->stage = btDbvtBroadphase::STAGECOUNT;
            // A null leaf means the proxy is still waiting; TearDownCollider and MoveStaticProxy
            // both test for it.
            dp->leaf = nullptr;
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
        // Static colliders learn of moves through this listener, so a field of resting ones needs
        // no polling.
        c->transform()->SetMoveListener(this);
        return;
    }
    // The collider was static before and now belongs to a body, so the listener is no longer
    // needed for it. It stays if another collider on the same object is still static.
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
        // Taken from the Transform because the Bullet body may not be built yet. If BuildBody then
        // shifts the centre of mass, it works out r.local again.
        btTransform frame = BodyFrameFromTransform(b);
        r.local = frame.inverse() * world0;
        o->setWorldTransform(world0);
        r.object = o;
        world->addCollisionObject(o, 1, -1);
        b.triggers.push_back(slot);
        r.kind = ColliderKind::BodyTrigger;
    } else {
        // A solid gets no Bullet object here. It is only listed, and BuildBody sets its local pose
        // and attaches the shape.
        b.solids.push_back(slot);
        r.kind = ColliderKind::BodySolid;
        QueueBody(body);
    }
}

// Follows a static collider whose Transform moved. A move or turn keeps the shape and refreshes
// the bounds; a changed size rebuilds the collider in the same slot.
void PhysicsWorld::Impl::MoveStaticProxy(ColliderRec& r) {
    Collider* c = r.collider;
    ColliderGeometry now = ColliderGeometry::Sized(*c, c->transform()->lossyScale());
    btVector3 lo0, hi0;
    // With the identity pose the bounds give the shape's size as built, whatever its present
    // place. Comparing half extents with a squared limit of 1e-6 ignores differences below about
    // 0.001.
    r.shape->getAabb(btTransform::getIdentity(), lo0, hi0);
    btVector3 he = ToBt(now.LocalHalfExtents());
    if ((((hi0 - lo0) * 0.5f) - he).length2() > 1e-6f) {  // scaled: a new shape
        // The slot is worked out from the address, so r must be an element of colliders.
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
    // A trigger still waiting has no leaf to update. The new bounds stored in the proxy below are
    // then the ones it is inserted with.
    if (dp->leaf) broadphase->staticTriggers.update(dp->leaf, v);
    dp->m_aabbMin = lo;
    dp->m_aabbMax = hi;
    broadphase->m_needcleanup = true;
}

// New static triggers enter their tree in bit-reversed order: a field's
// plants come in row by row, and the tree grows deep and slow to search and
// to extend when leaves go in in that order.
void PhysicsWorld::Impl::InsertPendingLeaves() {
    const size_t n = pendingLeaves.size();
    if (n == 0) return;
    // Finds the smallest power of two that holds n entries: n = 5 gives 3 bits and a loop over 8
    // values.
    int bits = 0;
    while ((size_t{1} << bits) < n) ++bits;
    for (size_t i = 0, end = size_t{1} << bits; i < end; ++i) {
        size_t k = 0;
        for (int b = 0; b < bits; ++b)
            if (i & (size_t{1} << b)) k |= size_t{1} << (bits - 1 - b);
        // Reversing the bits visits each index below the power of two once, and those past the end
        // are skipped. For n = 5 the order 0, 4, 2, 6, 1, 5, 3, 7 becomes 0, 4, 2, 1, 3.
        if (k >= n) continue;
        btDbvtProxy* dp = pendingLeaves[k];
        // From here on the leaf is set, so moves update it in the tree and a teardown removes it
        // from there.
        dp->leaf = broadphase->staticTriggers.insert(btDbvtVolume::FromMM(dp->m_aabbMin, dp->m_aabbMax), dp);
    }
    pendingLeaves.clear();
    broadphase->m_needcleanup = true;
}

} // namespace furrow
