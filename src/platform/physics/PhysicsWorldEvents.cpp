// Pairs and their callbacks: trigger pairs decided on the exact shapes while
// the step finds its pairs, solid touches from Bullet's contacts after it,
// and the enter, exit and collision events they give, delivered after the
// step to the behaviours of each collider's object and of its body's object.
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/physics/ColliderGeometry.h"
#include "platform/physics/Rigidbody.h"
#include <algorithm>

namespace furrow {

namespace {

constexpr float kTouchStart = 0.001f;   // a new solid touch needs the shapes this close
constexpr float kTouchKeep = 0.02f;     // and keeps touching until they part by this much

// Walks the components by index and reads the size afresh on each pass, because a callback may add
// components and so move the list's storage. f returns false to end the walk.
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
    // The body and its object are looked up before any callback runs, so the receivers are those
    // attached when delivery began, even if a callback moves the collider to another parent.
    Rigidbody* rb = Rigidbody::AttachedTo(*c);
    GameObject* bodyObject = rb ? rb->gameObject() : nullptr;
    Ref<GameObject> bodyAlive(bodyObject);
    ForEachLiveBehaviour(own, [&](Behaviour* b) { return f(b); });
    // Skipped when the body sits on the collider's own object, or its behaviours would hear the
    // event twice. A false from f ends only the first list, so f is asked again here and has to go
    // on returning false once its reason to stop holds.
    if (bodyObject && bodyObject != own && bodyAlive) ForEachLiveBehaviour(bodyObject, [&](Behaviour* b) { return f(b); });
}

} // namespace

// ------------------------------------------------------------------ pairs

int PhysicsWorld::Impl::ColliderOf(const btCollisionObject* o, int childIndex) const {
    // User index 2 tells which table the slot in the user index belongs to: colliders or bodies.
    // Returns -1 when no single collider can be named, and callers must check for it before
    // indexing.
    int slot = o->getUserIndex();
    if (o->getUserIndex2() == kObjectCollider) return slot;
    if (o->getUserIndex2() != kObjectBody) return -1;
    const BodyRec& b = bodies[static_cast<size_t>(slot)];
    // Without a compound the contact's child index says nothing about the collider, so the body's
    // only solid is the answer. A body with no solids, standing on its placeholder shape, gives
    // -1.
    if (!b.compound) return b.solids.size() == 1 ? b.solids[0] : -1;
    // The child index counts only within this body's compound, so both the shape and the range are
    // checked before the child's own user index is read as a collider slot.
    if (o->getCollisionShape() != b.compound || childIndex < 0 || childIndex >= b.compound->getNumChildShapes()) return -1;
    return b.compound->getChildShape(childIndex)->getUserIndex();
}

bool PhysicsWorld::Impl::IsTriggerObject(const btCollisionObject* o) const {
    if (o->getUserIndex2() != kObjectCollider) return false;
    ColliderKind k = colliders[static_cast<size_t>(o->getUserIndex())].kind;
    return k == ColliderKind::StaticTrigger || k == ColliderKind::BodyTrigger;
}

// Adds to newTriggerPairs while the step runs; CollectPairs later compares that list with the last
// step's. One body object can stand for several solids, so each combination is tested by itself
// and a trigger may pair with two solids of one body. Repeated keys are harmless, as CollectPairs
// removes them.
void PhysicsWorld::Impl::TriggerPair(const btCollisionObject* o0, const btCollisionObject* o1) {
    ForEachColliderOf(o0, [&](int a) {
        const ColliderRec& ra = colliders[static_cast<size_t>(a)];
        ColliderGeometry ga = ColliderGeometry::Of(*ra.collider);
        ForEachColliderOf(o1, [&](int b) {
            const ColliderRec& rb = colliders[static_cast<size_t>(b)];
            // Colliders of the same body never trigger each other. The body >= 0 test matters
            // because all colliders without a body share -1 and would otherwise count as one body.
            // Layers are checked per collider, since a body's parts may lie on different layers.
            if (a == b || (ra.body >= 0 && ra.body == rb.body) || !LayersCollide(ra.layer, rb.layer)) return;
            if (ga.Overlaps(ColliderGeometry::Of(*rb.collider))) newTriggerPairs.push_back(PairKey(a, b));
        });
    });
}

// Needs newTriggerPairs as TriggerPair filled it in this step, which is why that list is not
// cleared with the others. Leaves the events ready for DeliverCallbacks and the current pairs as
// the base for the next comparison.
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
        // Bullet can keep a manifold for two objects whose bounds overlap though their shapes have
        // no contact point.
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
        // The deepest point decides for the whole manifold; distances are negative where the
        // shapes penetrate.
        float minD = first.getDistance();
        for (int k = 1; k < np; ++k) minD = std::min(minD, m->getContactPoint(k).getDistance());
        uint64_t key = PairKey(a, b);
        // Solids: one side must be a dynamic body.
        auto dynamicSide = [&](const ColliderRec& r) {
            return r.body >= 0 && !bodies[static_cast<size_t>(r.body)].rb->isKinematicObject();
        };
        if (!dynamicSide(ra) && !dynamicSide(rb)) continue;
        // The binary search relies on touchPairs being sorted, as the last call left it. The two
        // limits keep a resting contact from flickering: at a gap of 0.01 a new pair is ignored
        // (over 0.001), while a pair that already touched stays (under 0.02) and gives no second
        // event.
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
        // Velocity of a body at a world point: linear plus angular cross the arm from the centre
        // of mass. It reads the stored preVelocity and preAngular, because the solver has already
        // changed the body's current velocity by now. For example, spin (0,1,0) with arm (2,0,0)
        // adds (0,0,-2). A collider without a body counts as still.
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
            // Bullet's normal points from object 1 towards object 0. The record wants it from the
            // higher slot towards the lower, so it is turned round when the lower slot is object
            // 1.
            btVector3 normal = loIs0 ? p.m_normalWorldOnB : -p.m_normalWorldOnB;
            cp.point = FromBt(mid);
            cp.normal = FromBt(normal);
            cp.separation = p.getDistance();
            // Sums only the points kept in the record. The relative velocity below is taken at the
            // first of them.
            rec.impulse += FromBt(normal * p.getAppliedImpulse());
            if (rec.count == 1) rec.relativeVelocity = FromBt(velocityAt(hiObj, mid) - velocityAt(loObj, mid));
        }
        if (rec.count == 0) continue;
        newTouchContacts.emplace_back(key, static_cast<int>(contacts.size()));
        contacts.push_back(rec);
    }
    // Sorting makes the event order depend on the slots alone, not on the order in which Bullet
    // found the pairs. It also allows the linear merges below and the next step's binary search.
    std::sort(newTriggerPairs.begin(), newTriggerPairs.end());
    newTriggerPairs.erase(std::unique(newTriggerPairs.begin(), newTriggerPairs.end()), newTriggerPairs.end());
    std::sort(newTouchPairs.begin(), newTouchPairs.end());
    newTouchPairs.erase(std::unique(newTouchPairs.begin(), newTouchPairs.end()), newTouchPairs.end());
    std::sort(newTouchContacts.begin(), newTouchContacts.end());

    // Stores each slot's generation, so that Deliver can tell when a slot has since been given to
    // another collider.
    auto makeEvent = [&](EventType type, uint64_t key, int contact) {
        int a = PairLo(key), b = PairHi(key);
        events.push_back(PairEvent{type, a, b, colliders[static_cast<size_t>(a)].gen,
                                   colliders[static_cast<size_t>(b)].gen, contact, false});
    };
    // Trigger exits, then enters, then new touches, each in pair order.
    for (size_t i = 0, j = 0; i < triggerPairs.size(); ++i) {
        while (j < newTriggerPairs.size() && newTriggerPairs[j] < triggerPairs[i]) ++j;
        // Both lists are sorted, so one forward walk finds the keys missing from the new one. With
        // old keys {3, 5} and new keys {5, 8}, 3 exits here, 8 enters in the next loop and 5 gives
        // nothing.
        if (j < newTriggerPairs.size() && newTriggerPairs[j] == triggerPairs[i]) continue;
        uint64_t k = triggerPairs[i];
        // Both sides' counts move with every exit and enter, which keeps them equal to the number
        // of keys in triggerPairs that name the collider.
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
    // After the swap newTriggerPairs holds the old keys, so it must be emptied before TriggerPair
    // gathers the next step's pairs.
    triggerPairs.swap(newTriggerPairs);
    touchPairs.swap(newTouchPairs);
}

// Starts at deliverIndex because earlier events have already been handed out. Events are marked
// rather than erased, so the indices stay valid for a delivery in progress.
void PhysicsWorld::Impl::KillEventsOf(int slot) {
    for (size_t i = deliverIndex; i < events.size(); ++i)
        if (events[i].a == slot || events[i].b == slot) events[i].dead = true;
}

void PhysicsWorld::Impl::DeliverTrigger(Collider* self, Collider* other, bool enter) {
    Ref<Collider> otherAlive(other);
    ForEachReceiver(self, [&](Behaviour* beh) {
        // Asked again before each behaviour, since the one before may have destroyed the other
        // collider.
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
    // A slot freed and taken again gets a higher generation: an event stored with generation 2 is
    // dropped if the slot now holds 3, so a new collider never hears of its predecessor's pair.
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
            // The record is seen from side a, the lower slot. For side b the directed values
            // change sign, so a normal of (0,1,0) becomes (0,-1,0); point and separation are the
            // same for both.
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
        // Side a's callbacks may have destroyed either collider, in which case side b hears
        // nothing.
        if (!self || !other) return;
        DeliverTrigger(self, other, enter);
    }
}

void PhysicsWorld::DeliverCallbacks() {
    Impl& I = *impl_;
    // A callback that leads back here returns at once, so the outer loop keeps its place and no
    // event is delivered twice.
    if (I.delivering) return;
    I.delivering = true;
    for (I.deliverIndex = 0; I.deliverIndex < I.events.size(); ++I.deliverIndex) {
        // Works on a copy, so marking the stored event dead during its own delivery does not stop
        // it; the references held in Deliver do that. The dead flag counts for events not yet
        // reached.
        PairEvent e = I.events[I.deliverIndex];
        if (e.dead) continue;
        I.Deliver(e);
    }
    I.events.clear();
    I.deliverIndex = 0;
    I.delivering = false;
}

} // namespace furrow
