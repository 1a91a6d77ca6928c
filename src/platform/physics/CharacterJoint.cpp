/*
 * Keeps the settings of a limited ball joint and works out where its frame lies on the two bodies.
 * Snapshot stores that frame from the current poses, at the first enable and again when a body,
 * anchor or axis is set. Setters then report through Changed, asking for a rebuild when the frame,
 * the body or the collision flag changes but not for limits. The constraint itself sits in the
 * PhysicsWorld's joint records and is reached through slot_, which is negative while the joint has
 * no record.
 */
#include "platform/physics/CharacterJoint.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"
#include <cmath>
#include <spdlog/fmt/fmt.h>

namespace furrow {

FURROW_COMPONENT(CharacterJoint)

namespace {

// Rotation whose x axis is the twist axis and whose y axis is the swing axis.
// A twist axis along the swing axis (a hitch configured with one axis for
// both) leaves the swing axis as it is and twists about the object's x axis
// (its z axis when the swing axis is x): the swing then turns about the
// given axis with the swing limits, the twist limits hold the turn about x.
Quaternion JointBasis(Vector3 twist, Vector3 swing) {
    if (swing.sqrMagnitude() < 1e-10f) swing = Vector3::up();
    swing = swing.normalized();
    if (twist.sqrMagnitude() < 1e-10f) twist = Vector3::right();
    twist = twist.normalized();
    // A dot product of 0.999 means the axes are within about 2.6 degrees, too close to tell a
    // third axis from. With both given as y, the twist becomes x.
    if (std::fabs(Vector3::Dot(twist, swing)) > 0.999f)
        twist = std::fabs(swing.x) < 0.9f ? Vector3::right() : Vector3::forward();
    // The twist axis is kept and the swing axis loses its part along it: twist x with a swing
    // halfway between x and y leaves a swing of y.
    swing = (swing - twist * Vector3::Dot(swing, twist));
    if (swing.sqrMagnitude() < 1e-10f) {
        swing = std::fabs(twist.y) < 0.9f ? Vector3::up() : Vector3::forward();
        swing = swing - twist * Vector3::Dot(swing, twist);
    }
    swing = swing.normalized();
    Vector3 z = Vector3::Cross(twist, swing);
    // The constructor takes rows, so the three axes end up as the columns. Taking z as twist x
    // swing keeps the matrix a proper rotation, which getRotation needs.
    btMatrix3x3 m(twist.x, swing.x, z.x, twist.y, swing.y, z.y, twist.z, swing.z, z.z);
    btQuaternion q;
    m.getRotation(q);
    return FromBt(q).normalized();
}

btGeneric6DofSpring2Constraint* Built(int slot) {
    if (slot < 0) return nullptr;
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w) return nullptr;
    w->Flush();
    // A record whose constraint is null counts as not connected, so callers have to test the
    // result.
    return w->impl().joints[static_cast<size_t>(slot)].constraint;
}

float Angle(int slot, int axis) {
    btGeneric6DofSpring2Constraint* c = Built(slot);
    if (!c) return 0;
    // Bullet's getAngle returns stored values; this brings them up to date with the bodies'
    // present transforms.
    c->calculateTransforms();
    return c->getAngle(axis) * SIMD_DEGS_PER_RAD;
}

} // namespace

CharacterJoint::CharacterJoint() = default;

CharacterJoint::~CharacterJoint() {
    if (slot_ >= 0)
        if (PhysicsWorld* w = PhysicsWorld::Current()) w->RemoveJoint(this);
}

// Both frames are derived from one world position and rotation, so the pose at this moment becomes
// the zero of the three angles. Taking it again while the bodies are swung therefore moves that
// zero.
void CharacterJoint::Snapshot() {
    Transform* jt = transform();
    if (!jt) return;
    Rigidbody* a = Rigidbody::AttachedTo(*this);
    Vector3 worldPos = jt->TransformPoint(anchor_);
    Quaternion worldRot = jt->rotation() * JointBasis(axis_, swingAxis_);
    // The attached body may sit on another object than the joint, so frame A is stored relative to
    // the body's transform, or to the joint's own without a body.
    Transform* at = a ? a->transform() : jt;
    Quaternion invA = Quaternion::Inverse(at->rotation());
    // Only position and rotation are undone, not scale, so the offset stays in world lengths. An
    // unrotated body at (0, 0, 5) with the anchor at (0, 1, 3) gets (0, 1, -2).
    frameAPos_ = invA * (worldPos - at->position());
    frameARot_ = (invA * worldRot).normalized();
    if (Rigidbody* b = connectedBody_.get()) {
        Transform* bt = b->transform();
        Quaternion invB = Quaternion::Inverse(bt->rotation());
        if (autoConfigure_) {
            frameBPos_ = invB * (worldPos - bt->position());
            // Writing the result back means that switching autoConfigure_ off later goes on from
            // the last computed anchor.
            connectedAnchor_ = frameBPos_;
        } else {
            frameBPos_ = connectedAnchor_;
        }
        frameBRot_ = (invB * worldRot).normalized();
    } else {
        // Without a connected body, frame B is in world space and a connectedAnchor_ set by hand
        // is read as a world point.
        frameBPos_ = autoConfigure_ ? worldPos : connectedAnchor_;
        frameBRot_ = worldRot;
    }
    snapshotTaken_ = true;
}

void CharacterJoint::Changed(bool rebuild) {
    if (slot_ < 0) return;
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->JointChanged(this, rebuild);
}

void CharacterJoint::SetConnectedBody(Rigidbody* body) {
    connectedBody_ = body;
    Snapshot();
    Changed(true);
}

void CharacterJoint::SetAnchor(const Vector3& a) {
    anchor_ = a;
    Snapshot();
    Changed(true);
}

void CharacterJoint::SetConnectedAnchor(const Vector3& a) {
    connectedAnchor_ = a;
    // With autoConfigure_ on, the frame does not depend on this value, and the next Snapshot with
    // a connected body overwrites it.
    if (!autoConfigure_) {
        Snapshot();
        Changed(true);
    }
}

void CharacterJoint::SetAutoConfigureConnectedAnchor(bool on) {
    autoConfigure_ = on;
    Snapshot();
    Changed(true);
}

void CharacterJoint::SetAxis(const Vector3& a) {
    axis_ = a;
    Snapshot();
    Changed(true);
}

void CharacterJoint::SetSwingAxis(const Vector3& a) {
    swingAxis_ = a;
    Snapshot();
    Changed(true);
}

// Limits are not part of the frame, so the limit setters take no Snapshot and the angles keep
// their zero pose.
void CharacterJoint::SetLowTwistLimit(const SoftJointLimit& l) {
    lowTwist_ = l;
    Changed(false);
}

void CharacterJoint::SetHighTwistLimit(const SoftJointLimit& l) {
    highTwist_ = l;
    Changed(false);
}

void CharacterJoint::SetSwing1Limit(const SoftJointLimit& l) {
    swing1_ = l;
    Changed(false);
}

void CharacterJoint::SetSwing2Limit(const SoftJointLimit& l) {
    swing2_ = l;
    Changed(false);
}

void CharacterJoint::SetEnableCollision(bool on) {
    if (enableCollision_ == on) return;
    enableCollision_ = on;
    Changed(true);
}

float CharacterJoint::currentTwist() const { return Angle(slot_, 0); }
float CharacterJoint::currentSwing1() const { return Angle(slot_, 1); }
float CharacterJoint::currentSwing2() const { return Angle(slot_, 2); }
bool CharacterJoint::connected() const { return Built(slot_) != nullptr; }

bool CharacterJoint::CheckAngle(Config& c, const char* field, float degrees, float lo, float hi) {
    // The ends of the range pass; NaN and infinities fail.
    if (std::isfinite(degrees) && degrees >= lo && degrees <= hi) return true;
    c.Error(fmt::format("{}: {} degrees is out of range ({} to {})", field, degrees, lo, hi));
    return false;
}

bool CharacterJoint::CheckTwist(Config& c, const char* lowField, float low, const char* highField, float high) {
    // The high end is checked only when the low end passes, so one call reports at most one error.
    // Equal ends are accepted.
    bool ok = CheckAngle(c, lowField, low, -177, 177) && CheckAngle(c, highField, high, -177, 177);
    if (ok && low > high) {
        c.Error(fmt::format("{}: {} degrees is above {} ({})", lowField, low, highField, high));
        ok = false;
    }
    return ok;
}

void CharacterJoint::Configure(Config& c) {
    c.Read("connectedBody", connectedBody_);
    c.Read("anchor", anchor_);
    c.Read("connectedAnchor", connectedAnchor_);
    c.Read("autoConfigureConnectedAnchor", autoConfigure_);
    c.Read("axis", axis_);
    c.Read("swingAxis", swingAxis_);
    c.Read("lowTwistLimit", lowTwist_.limit);
    c.Read("highTwistLimit", highTwist_.limit);
    c.Read("swing1Limit", swing1_.limit);
    c.Read("swing2Limit", swing2_.limit);
    c.Read("enableCollision", enableCollision_);
    CheckTwist(c, "lowTwistLimit", lowTwist_.limit, "highTwistLimit", highTwist_.limit);
    CheckAngle(c, "swing1Limit", swing1_.limit, 0, 177);
    CheckAngle(c, "swing2Limit", swing2_.limit, 0, 177);
    // The fields were written directly, without the setters, so the frame is stale. Clearing the
    // flag makes the next OnEnable take it once from the complete settings.
    snapshotTaken_ = false;
}

void CharacterJoint::OnEnable() {
    // Enabling again after a disable keeps the old frame, so the joint holds its earlier alignment
    // and not the pose the bodies have drifted into.
    if (!snapshotTaken_) Snapshot();
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->AddJoint(this);
}

void CharacterJoint::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->RemoveJoint(this);
}

} // namespace furrow
