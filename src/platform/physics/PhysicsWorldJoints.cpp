// Joints in the physics world: a hitch is a six-axis Bullet joint with its
// linear axes locked and its twist and swing limits taken from the joint.
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Rigidbody.h"
#include <algorithm>
#include <cmath>

namespace furrow {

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

} // namespace furrow
