// Rigid bodies in the physics world: their Bullet body and compound of solid
// shapes, mass and material, and the poses that go between them and their
// Transforms around each step (teleports in, simulated poses out).
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/core/GameObject.h"
#include "platform/physics/ColliderGeometry.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include <algorithm>
#include <cmath>

namespace furrow {

namespace {

// The body's centre of mass weights each solid by this volume, so only the ratios between shapes
// matter. A box with half extents (1, 0.5, 2) gives 8 * 1 * 0.5 * 2 = 8. A capsule is a whole
// sphere plus a cylinder of length 2 * halfSegment. A type not listed gives 0, which BuildBody
// raises to a small positive weight.
float ShapeVolume(const ColliderGeometry& g) {
    switch (g.type) {
    case Collider::ShapeType::Box: return 8 * g.half.x * g.half.y * g.half.z;
    case Collider::ShapeType::Sphere: return 4.18879f * g.radius * g.radius * g.radius;
    case Collider::ShapeType::Capsule:
        return 4.18879f * g.radius * g.radius * g.radius + 3.14159f * g.radius * g.radius * 2 * g.halfSegment;
    }
    return 0;
}

// Tells whether two poses are the same for the purposes of syncing. The origin test is on the
// squared length, so 1e-10 means a distance of 1e-5. The rotation test takes the absolute dot
// product because q and -q are the same rotation; the limit lets through a turn of roughly a
// thousandth of a radian.
bool CloseTransforms(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > 1e-10f) return false;
    btQuaternion qa = a.getRotation(), qb = b.getRotation();
    return std::fabs(qa.dot(qb)) > 1 - 1e-7f;
}

} // namespace

// Only takes a slot and queues the body; BuildBody makes the Bullet object later. The rest marks
// whatever may now resolve to a different body: colliders below it, wheels, and joints that have
// no constraint yet.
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
            // The collider may have been built as a static one or for a body further up. A rebuild
            // runs ResolveBody again, which decides whose it is now.
            I.colliders[static_cast<size_t>(c->slot_)].rebuild = true;
            I.QueueCollider(c->slot_);
        }
    for (auto& w : I.wheels)
        if (w.wheel) w.resolve = true;
    // A joint without a constraint may have been waiting for this body, so it gets another try.
    // Joints that already hold a constraint are left alone.
    for (size_t i = 0; i < I.joints.size(); ++i)
        if (I.joints[i].joint && !I.joints[i].constraint) I.QueueJoint(static_cast<int>(i));
    I.writeOrderDirty = true;
}

// Takes the body out for good and frees its slot. A body that was never registered, or is already
// removed, has slot -1 and is ignored.
void PhysicsWorld::RemoveBody(Rigidbody* b) {
    Impl& I = *impl_;
    int slot = b->slot_;
    if (slot < 0) return;
    BodyRec& r = I.bodies[static_cast<size_t>(slot)];
    if (r.rb) {
        // Read before TearDownBody deletes the Bullet body. BuildBody starts a new Bullet body
        // from these two fields, so the motion survives a removal followed by an add.
        b->velocity_ = FromBt(r.rb->getLinearVelocity());
        b->angularVelocity_ = FromBt(r.rb->getAngularVelocity());
    }
    I.TearDownBody(slot, false);
    b->slot_ = -1;
    // The generation changes with each release, so a later user of the same slot can be told from
    // this one.
    ++r.gen;
    r.body = nullptr;
    // Cleared after the teardown, because tearing down the solids queues this very slot again.
    r.queued = false;
    I.freeBodies.push_back(slot);
    I.writeOrderDirty = true;
}

void PhysicsWorld::BodyChanged(Rigidbody* b) {
    if (b->slot_ < 0) return;
    impl_->QueueBody(b->slot_);
}

// Bullet puts a body's origin at its centre of mass, while the Transform's origin may be
// elsewhere. With the Transform at (10, 0, 0), no rotation and com (0, 1, 0), the frame lies at
// (10, 1, 0). WriteBodiesToTransforms does the reverse, so the two must change together. Scale is
// not applied to com.
btTransform PhysicsWorld::Impl::BodyFrameFromTransform(const BodyRec& b) const {
    const Transform* t = b.body->transform();
    Quaternion q = t->rotation();
    return PoseOf(t->position() + q * b.com, q);
}

// With keepRigidBody the body only lets go of its joints and leaves the world. Without it the
// parts are torn down too and queued to find a new owner, and the Bullet objects are deleted.
void PhysicsWorld::Impl::TearDownBody(int slot, bool keepRigidBody) {
    BodyRec& b = bodies[static_cast<size_t>(slot)];
    // Joints on this body let go; they come back with it.
    for (size_t i = 0; i < joints.size(); ++i)
        if (joints[i].joint && joints[i].constraint && (joints[i].bodyA == slot || joints[i].bodyB == slot)) {
            // Goes before the body is removed or deleted, since a Bullet constraint refers to its
            // bodies directly.
            TearDownJoint(static_cast<int>(i));
            QueueJoint(static_cast<int>(i));
        }
    if (!keepRigidBody) {
        // A copy, because TearDownCollider erases each slot from b.solids or b.triggers while this
        // loop runs.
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
    // Tearing down a solid may already have taken the body out, so inWorld decides whether there
    // is anything left to remove.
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

// Makes the Bullet body, or refits the existing one, after its set of solids or its settings
// changed. The order matters: centre of mass, then the frame, then the parts' poses in that frame,
// then the shape, and only then back into the world.
void PhysicsWorld::Impl::BuildBody(int slot) {
    BodyRec& b = bodies[static_cast<size_t>(slot)];
    Rigidbody* body = b.body;
    b.rebuild = false;
    bool hadBody = b.rb != nullptr;
    // An existing Bullet body holds the current velocities; the component's fields serve only when
    // there is none yet. They are put back at the end, after the mass and activation state have
    // been set.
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
            // The floor keeps a flat or empty shape in the average, so vol is above zero as soon
            // as there is one solid.
            float v = std::max(ShapeVolume(g), 1e-6f);
            // Offsets are taken in the body's rotated but unscaled space, the same space
            // BodyFrameFromTransform uses for com. Volumes 1 and 3 at x = 0 and x = 4 give (0 * 1
            // + 4 * 3) / 4 = 3.
            sum += (inv * (g.position - t->position())) * v;
            vol += v;
        }
        b.com = vol > 0 ? sum / vol : Vector3{};
        // Written back so that the component holds the computed centre. customCenterOfMass_ stays
        // false, so the next build computes it afresh.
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
        // One bit for each layer among the solids: layers 3 and 5 give 8 | 32 = 40. A body without
        // solids keeps 0.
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
        // Children go in in the order of b.solids. SyncBodyChildren relies on this when it uses an
        // index into solids as the child index.
        for (int s : b.solids) b.compound->addChildShape(colliders[static_cast<size_t>(s)].local, colliders[static_cast<size_t>(s)].shape);
        shape = b.compound;
    } else {
        // A Bullet body needs a shape even when it has no solids, so a small sphere stands in. It
        // is kept for reuse until the body is torn down.
        if (!b.placeholder) b.placeholder = new btSphereShape(0.05f);
        shape = b.placeholder;
    }
    if (!b.rb) {
        // The mass and inertia given here are provisional, and ApplyBodyMaterial sets the real
        // ones. There is no motion state: poses are carried over by TeleportBody and
        // WriteBodiesToTransforms.
        btRigidBody::btRigidBodyConstructionInfo info(body->mass_, nullptr, shape, btVector3(1, 1, 1));
        b.rb = new btRigidBody(info);
    } else {
        b.rb->setCollisionShape(shape);
    }
    btRigidBody* rb = b.rb;
    rb->setUserIndex(slot);
    // Tells which array the user index points into: a slot in bodies here, a slot in colliders for
    // objects marked kObjectCollider.
    rb->setUserIndex2(kObjectBody);
    rb->setWorldTransform(frame);
    // Bullet derives a kinematic body's velocity from the difference between this pose and the
    // world transform. Setting both alike makes the placement a jump without speed.
    rb->setInterpolationWorldTransform(frame);
    // Must be set before addRigidBody, which would otherwise give the body the world's gravity in
    // place of the one chosen for it in ApplyBodyMaterial.
    rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb->setSleepingThresholds(0.05f, 0.05f);
    if (!b.solids.empty()) {
        // The Bullet body has one friction and one restitution, taken from the first solid.
        // Without a material they are 0.6 and 0, the same defaults static colliders get.
        const PhysicMaterial* m = colliders[static_cast<size_t>(b.solids.front())].collider->sharedMaterial();
        rb->setFriction(m ? m->dynamicFriction : 0.6f);
        rb->setRestitution(m ? m->bounciness : 0.0f);
    }
    b.seenVersion = t->version();
    // Makes the next SyncBodiesFromTransforms look through the parts even if no Transform changes
    // in between.
    b.partsChanged = true;
    partsPending = true;
    world->addRigidBody(rb, 1, -1);
    b.inWorld = true;
    ApplyBodyMaterial(b);
    // A kinematic body keeps the zero velocities it has just been given.
    if (!body->isKinematic_) {
        rb->setLinearVelocity(keepV);
        rb->setAngularVelocity(keepW);
    }
    PlaceBodyTriggers(b);
    // Counts the ancestors, so a root has depth 0. UpdateWriteOrder sorts by this to write parents
    // before children.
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
        // A kinematic body does not fall asleep in this state.
        rb->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        rb->setCollisionFlags(rb->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // Bullet takes a mass of 0 to mean a static body, so a dynamic one is kept above it.
        float mass = std::max(body->mass_, 1e-4f);
        btVector3 inertia(1, 1, 1);
        if (!b.solids.empty()) rb->getCollisionShape()->calculateLocalInertia(mass, inertia);
        else inertia = btVector3(1, 1, 1) * (0.1f * mass);
        rb->setMassProps(mass, inertia);
        rb->updateInertiaTensor();
        // Forced, because Bullet's plain setActivationState does not leave DISABLE_DEACTIVATION,
        // which the body has if it was kinematic before.
        rb->forceActivationState(ACTIVE_TAG);
        rb->setDeactivationTime(0);
    }
    // Bullet multiplies velocity by (1 - damping)^dt, so this damping makes it decay as exp(-drag
    // * dt) whatever the step length. A drag of 2 over 0.02 s leaves exp(-0.04), about 96 percent.
    // Negative drag counts as 0.
    rb->setDamping(1 - std::exp(-std::max(body->drag_, 0.0f)), 1 - std::exp(-std::max(body->angularDrag_, 0.0f)));
    rb->setGravity(body->useGravity_ ? ToBt(gravity) : btVector3(0, 0, 0));
    RigidbodyConstraints c = body->constraints_;
    // A factor of 0 cancels forces and impulses along that axis. Bullet applies both factors along
    // world axes, not the body's own.
    rb->setLinearFactor(btVector3(HasConstraint(c, RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                                  HasConstraint(c, RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                                  HasConstraint(c, RigidbodyConstraints::FreezePositionZ) ? 0 : 1));
    rb->setAngularFactor(btVector3(HasConstraint(c, RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                                   HasConstraint(c, RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                                   HasConstraint(c, RigidbodyConstraints::FreezeRotationZ) ? 0 : 1));
}

// Body triggers are collision objects of their own that Bullet does not move with the body. Each
// is put at the body's frame times its local pose, so this has to follow every change of the
// body's pose made here.
void PhysicsWorld::Impl::PlaceBodyTriggers(BodyRec& b) {
    if (b.triggers.empty()) return;
    const btTransform& frame = b.rb->getWorldTransform();
    for (int s : b.triggers) {
        ColliderRec& r = colliders[static_cast<size_t>(s)];
        r.object->setWorldTransform(frame * r.local);
    }
}

// Carries a pose set from outside into Bullet. The Transform wins over the simulated pose;
// velocities are not touched.
void PhysicsWorld::Impl::TeleportBody(BodyRec& b) {
    btTransform frame = BodyFrameFromTransform(b);
    // The pose the body already has (a behaviour turning a standing machine
    // to where it already faces) is no move: a sleeping body sleeps on, an
    // awake one keeps counting its time at rest.
    const bool moved = !CloseTransforms(frame, b.rb->getWorldTransform());
    if (!moved && !b.rb->isActive()) return;
    // Stays set until WriteBodiesToTransforms clears it after the step.
    if (moved) b.teleported = true;
    b.rb->setWorldTransform(frame);
    b.rb->setInterpolationWorldTransform(frame);
    if (moved && !b.rb->isKinematicObject()) b.rb->activate(true);
    // Refreshes the bounds at once, so that a query made before the next step finds the body at
    // its new place.
    world->updateSingleAabb(b.rb);
    PlaceBodyTriggers(b);
}

// Brings layers and local poses of the parts up to date without rebuilding the body. The solids
// need care because they sit inside a compound; a trigger is simply placed again.
void PhysicsWorld::Impl::SyncBodyChildren(BodyRec& b) {
    btTransform inv;
    bool haveInv = false;
    // A part's pose in the body's frame, when its Transform changed since it was last seen.
    auto movedPart = [&](ColliderRec& r, btTransform& local) {
        uint32_t v = r.collider->transform()->version();
        if (v == r.seenVersion) return false;
        r.seenVersion = v;
        // The inverse is worked out at most once, and not at all when no part's version changed.
        if (!haveInv) {
            inv = BodyFrameFromTransform(b).inverse();
            haveInv = true;
        }
        local = inv * ColliderWorldPose(*r.collider);
        return true;
    };
    bool compoundChanged = false;
    for (size_t i = 0; i < b.solids.size(); ++i) {
        ColliderRec& r = colliders[static_cast<size_t>(b.solids[i])];
        int layer = r.collider->layer();
        if (layer != r.layer) {
            r.layer = layer;
            b.layerBits = 0;
            // Gathered anew from all solids, since another one may still be on the layer this one
            // left.
            for (int s : b.solids) b.layerBits |= 1u << (colliders[static_cast<size_t>(s)].layer & 31);
        }
        btTransform local;
        if (!movedPart(r, local)) continue;
        // A part's version also changes when the whole body moves. Its pose within the body is
        // then still the same, and the compound can be left alone.
        if (!CloseTransforms(local, r.local)) {
            r.local = local;
            if (!b.compound) {
                // The slot comes from the address, so b must be an element of bodies and not a
                // copy.
                QueueBody(static_cast<int>(&b - bodies.data()));  // off the centre now: a compound
                continue;
            }
            // The last argument puts off the bounds, which are recalculated once after the loop
            // however many children moved. The index is valid because a body that lost a solid is
            // out of the world until BuildBody has made its compound again.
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
        // Unlike the solids, a trigger takes the new local pose directly, as there is no compound
        // to compare it with.
        if (!movedPart(r, r.local)) continue;
        r.object->setWorldTransform(b.rb->getWorldTransform() * r.local);
    }
}

// Before each step and each query. Nothing moved since the last time: nothing
// to do. A body whose subtree did not change (a parked machine) is not looked
// through part by part.
void PhysicsWorld::Impl::SyncBodiesFromTransforms() {
    if (Transform::changeStamp() == syncedStamp && !partsPending) return;
    partsPending = false;
    for (BodyRec& b : bodies) {
        if (!b.body || !b.inWorld) continue;
        const Transform* t = b.body->transform();
        uint32_t v = t->version();
        if (v != b.seenVersion) {
            b.seenVersion = v;
            // Comes before the parts are synced: the triggers are placed from the Bullet body's
            // pose, which must already be the new one.
            TeleportBody(b);
        }
        const uint64_t parts = t->subtreeChange();
        // Either sign is enough: a change somewhere in the subtree, or a flag set by BuildBody or
        // PartLayerChanged.
        if (parts == b.seenParts && !b.partsChanged) continue;
        b.seenParts = parts;
        b.partsChanged = false;
        SyncBodyChildren(b);
    }
    syncedStamp = Transform::changeStamp();
}

// Sets two flags because two tests stand in the way: partsPending gets past the early return of
// SyncBodiesFromTransforms, partsChanged past the skip for this body. Colliders without a body are
// left as they are.
void PhysicsWorld::Impl::PartLayerChanged(const Collider& c) {
    if (c.slot_ < 0) return;
    const ColliderRec& r = colliders[static_cast<size_t>(c.slot_)];
    if (r.body < 0) return;
    bodies[static_cast<size_t>(r.body)].partsChanged = true;
    partsPending = true;
}

void PhysicsWorld::Impl::UpdateWriteOrder() {
    writeOrder.clear();
    for (size_t i = 0; i < bodies.size(); ++i)
        if (bodies[i].body) writeOrder.push_back(static_cast<int>(i));
    // Writing a parent's Transform moves its children, so a child body must be written after it to
    // end at its own simulated pose. Depths 2, 0, 2 in slots 0, 1, 2 give the order 1, 0, 2; equal
    // depths stay in slot order.
    std::stable_sort(writeOrder.begin(), writeOrder.end(), [&](int a, int b) {
        return bodies[static_cast<size_t>(a)].depth < bodies[static_cast<size_t>(b)].depth;
    });
    writeOrderDirty = false;
}

// Two passes: the first writes the poses of bodies that moved, the second records the resulting
// versions so that the next sync does not take the step's own writes for teleports.
void PhysicsWorld::Impl::WriteBodiesToTransforms() {
    if (writeOrderDirty) UpdateWriteOrder();
    for (int s : writeOrder) {
        BodyRec& b = bodies[static_cast<size_t>(s)];
        if (!b.body || !b.inWorld) continue;
        // Sleeping bodies are skipped, and kinematic ones are written only when a move was asked
        // for.
        bool moves = b.kinematicMove || (!b.rb->isKinematicObject() && b.rb->isActive());
        b.kinematicMove = false;
        b.teleported = false;
        if (!moves) continue;
        const btTransform& w = b.rb->getWorldTransform();
        Quaternion q = FromBt(w.getRotation()).normalized();
        // Goes from the centre of mass back to the Transform's origin. A frame at (10, 1, 0) with
        // com (0, 1, 0) and no rotation gives (10, 0, 0).
        Vector3 p = FromBt(w.getOrigin()) - q * b.com;
        b.body->transform()->SetPositionAndRotation(p, q);
        PlaceBodyTriggers(b);
    }
    // Versions after all writes: a parent's write moves its children too.
    for (int s : writeOrder) {
        BodyRec& b = bodies[static_cast<size_t>(s)];
        if (!b.body || !b.inWorld) continue;
        const Transform* t = b.body->transform();
        const uint32_t v = t->version();
        const uint64_t parts = t->subtreeChange();
        // Neither it nor anything under it moved (a parked machine): its
        // parts were seen as they are.
        if (v == b.seenVersion && parts == b.seenParts) continue;
        b.seenVersion = v;
        b.seenParts = parts;
        for (int c : b.solids) {
            ColliderRec& r = colliders[static_cast<size_t>(c)];
            // The parts moved along with their body, so their new versions are noted as seen and
            // their local poses stay valid.
            r.seenVersion = r.collider->transform()->version();
        }
        for (int c : b.triggers) {
            ColliderRec& r = colliders[static_cast<size_t>(c)];
            r.seenVersion = r.collider->transform()->version();
        }
    }
    // Everything the step wrote has been seen.
    syncedStamp = Transform::changeStamp();
}

} // namespace furrow
