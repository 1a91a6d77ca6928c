/*
 * Keeps one object's body settings and carries them to a Bullet body held in the physics world's
 * records. The slot_ index finds that record and is negative while the body is unregistered.
 * Queries and forces go through Built, which flushes pending builds first; most setters store
 * their value and push it with ApplyProps, while a change of centre of mass is reported through
 * BodyChanged. Bullet places a body's origin at its centre of mass, so the pose methods convert to
 * and from the object's own origin.
 */
#include "platform/physics/Rigidbody.h"
#include <cmath>
#include <spdlog/fmt/fmt.h>
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace furrow {

FURROW_COMPONENT(Rigidbody)

namespace {

// The built body behind a Rigidbody, building pending ones first.
BodyRec* Built(int slot) {
    if (slot < 0) return nullptr;
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w) return nullptr;
    auto& I = w->impl();
    BodyRec* b = &I.bodies[static_cast<size_t>(slot)];
    if (!b->rb || b->rebuild) {
        I.Flush();
        // Looked up again after the flush, so the pointer does not rely on the array staying where
        // it was.
        b = &I.bodies[static_cast<size_t>(slot)];
    }
    // A body that is built but not in the world also gives null, and callers then fall back on
    // stored values or do nothing.
    return b->rb && b->inWorld ? b : nullptr;
}

// Unlike Built, this does not flush: with no Bullet body yet, the new value simply stays in the
// component's field.
void ApplyProps(int slot) {
    if (slot < 0) return;
    if (PhysicsWorld* w = PhysicsWorld::Current()) {
        BodyRec& b = w->impl().bodies[static_cast<size_t>(slot)];
        if (b.rb) w->impl().ApplyBodyMaterial(b);
    }
}

} // namespace

Rigidbody::Rigidbody() = default;

Rigidbody* Rigidbody::AttachedTo(const Component& c) {
    // A disabled body does not end the search: a wheel under a disabled Rigidbody belongs to the
    // next active one further up.
    for (GameObject* g = c.gameObject(); g; g = g->parentObject())
        if (auto* rb = g->GetComponent<Rigidbody>())
            if (rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

Rigidbody::~Rigidbody() {
    // The world's record points back at this object, so a slot still held must be given up before
    // the memory goes.
    if (slot_ >= 0)
        if (PhysicsWorld* w = PhysicsWorld::Current()) w->RemoveBody(this);
}

void Rigidbody::SetMass(float kg) {
    // Written so that NaN fails the comparison too: 0, -5 and NaN all become 1e-6, which keeps the
    // division by mass finite.
    mass_ = kg > 1e-6f ? kg : 1e-6f;
    ApplyProps(slot_);
}

void Rigidbody::SetIsKinematic(bool on) {
    if (isKinematic_ == on) return;
    isKinematic_ = on;
    // Speeds held from before must not linger, since SetVelocity and SetAngularVelocity are
    // ignored while kinematic.
    if (on) velocity_ = angularVelocity_ = Vector3{};
    ApplyProps(slot_);
}

void Rigidbody::SetUseGravity(bool on) {
    useGravity_ = on;
    ApplyProps(slot_);
}

void Rigidbody::SetDrag(float d) {
    // A negative drag would speed the body up: -5 at a step of 0.02 s gives the factor 1 / 0.9,
    // about 1.11.
    drag_ = d < 0 ? 0 : d;
    ApplyProps(slot_);
}

void Rigidbody::SetAngularDrag(float d) {
    angularDrag_ = d < 0 ? 0 : d;
    ApplyProps(slot_);
}

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
    constraints_ = c;
    ApplyProps(slot_);
}

Vector3 Rigidbody::velocity() const {
    if (BodyRec* b = Built(slot_)) return FromBt(b->rb->getLinearVelocity());
    return velocity_;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    if (isKinematic_) return;
    // Stored before the lookup, so the speed is kept even when there is no built body to take it.
    velocity_ = v;
    if (BodyRec* b = Built(slot_)) {
        b->rb->setLinearVelocity(ToBt(v));
        // A speed a resting body would sleep through does not wake it (nor
        // keep an awake one from falling asleep): a car held at a standstill
        // by its driver's creep of a tenth of a millimetre a second sleeps.
        const float t = b->rb->getLinearSleepingThreshold();
        // Squares are compared to spare a root: with a threshold of 0.5, a speed of 0.4 gives 0.16
        // against 0.25 and wakes nothing.
        if (v.sqrMagnitude() > t * t) b->rb->activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const {
    if (BodyRec* b = Built(slot_)) return FromBt(b->rb->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (isKinematic_) return;
    angularVelocity_ = w;
    if (BodyRec* b = Built(slot_)) {
        b->rb->setAngularVelocity(ToBt(w));
        const float t = b->rb->getAngularSleepingThreshold();
        if (w.sqrMagnitude() > t * t) b->rb->activate(true);
    }
}

Vector3 Rigidbody::centerOfMass() const {
    // Called only for its effect: pending builds are flushed before the field is read.
    Built(slot_);
    return centerOfMass_;
}

void Rigidbody::SetCenterOfMass(const Vector3& local) {
    customCenterOfMass_ = true;
    centerOfMass_ = local;
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->BodyChanged(this);
}

void Rigidbody::ResetCenterOfMass() {
    customCenterOfMass_ = false;
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->BodyChanged(this);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (BodyRec* b = Built(slot_)) return FromBt(b->rb->getCenterOfMassPosition());
    return transform()->position() + transform()->rotation() * centerOfMass_;
}

Vector3 Rigidbody::position() const {
    if (BodyRec* b = Built(slot_)) {
        Quaternion q = rotation();
        // Steps back from the centre of mass to the object's origin: with an unturned body at
        // height 2 and a centre 0.5 up, the object is at 1.5.
        return FromBt(b->rb->getWorldTransform().getOrigin()) - q * b->com;
    }
    return transform()->position();
}

Quaternion Rigidbody::rotation() const {
    if (BodyRec* b = Built(slot_)) return FromBt(b->rb->getWorldTransform().getRotation()).normalized();
    return transform()->rotation();
}

void Rigidbody::MovePosition(const Vector3& p) {
    BodyRec* b = Built(slot_);
    if (!b || !isKinematic_) {
        transform()->SetPosition(p);
        return;
    }
    // Starting from a target already pending lets MovePosition and MoveRotation in the same step
    // add up instead of the later one undoing the earlier.
    btTransform target = b->kinematicMove ? b->moveTarget : b->rb->getWorldTransform();
    Quaternion q = FromBt(target.getRotation());
    target.setOrigin(ToBt(p + q * b->com));
    b->moveTarget = target;
    b->kinematicMove = true;
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    BodyRec* b = Built(slot_);
    if (!b || !isKinematic_) {
        transform()->SetRotation(q);
        return;
    }
    btTransform target = b->kinematicMove ? b->moveTarget : b->rb->getWorldTransform();
    Quaternion old = FromBt(target.getRotation());
    // The object's origin is worked out with the old rotation and the centre put back with the new
    // one, so the body turns about its origin. With the centre 1 m along x, a half turn about y
    // takes it to -1 while the object stays put.
    Vector3 origin = FromBt(target.getOrigin()) - old * b->com;
    Quaternion nq = q.normalized();
    target.setRotation(ToBt(nq));
    target.setOrigin(ToBt(origin + nq * b->com));
    b->moveTarget = target;
    b->kinematicMove = true;
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (isKinematic_) return;
    BodyRec* b = Built(slot_);
    if (!b) return;
    btVector3 f = ToBt(force);
    switch (mode) {
    case ForceMode::Force: b->rb->applyCentralForce(f); break;
    // Bullet divides by the mass, so multiplying by it first cancels it out: a VelocityChange of 2
    // on 1000 kg is an impulse of 2000 and adds 2 m/s.
    case ForceMode::Acceleration: b->rb->applyCentralForce(f * mass_); break;
    case ForceMode::Impulse: b->rb->applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: b->rb->applyCentralImpulse(f * mass_); break;
    }
    if (force.sqrMagnitude() > 0) b->rb->activate(true);
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) { AddForce(rotation() * force, mode); }

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode) {
    if (isKinematic_) return;
    BodyRec* b = Built(slot_);
    if (!b) return;
    btVector3 f = ToBt(force);
    // Bullet wants the lever arm from the centre of mass in world axes, not the world point
    // itself.
    btVector3 rel = ToBt(worldPoint) - b->rb->getCenterOfMassPosition();
    switch (mode) {
    case ForceMode::Force: b->rb->applyForce(f, rel); break;
    case ForceMode::Acceleration: b->rb->applyForce(f * mass_, rel); break;
    case ForceMode::Impulse: b->rb->applyImpulse(f, rel); break;
    case ForceMode::VelocityChange: b->rb->applyImpulse(f * mass_, rel); break;
    }
    if (force.sqrMagnitude() > 0) b->rb->activate(true);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (isKinematic_) return;
    BodyRec* b = Built(slot_);
    if (!b) return;
    btVector3 t = ToBt(torque);
    // Acceleration and velocity change ignore the inertia: turn them into a
    // torque or impulse through it.
    btMatrix3x3 inertia = b->rb->getInvInertiaTensorWorld().inverse();
    switch (mode) {
    case ForceMode::Force: b->rb->applyTorque(t); break;
    case ForceMode::Acceleration: b->rb->applyTorque(inertia * t); break;
    case ForceMode::Impulse: b->rb->applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange: b->rb->applyTorqueImpulse(inertia * t); break;
    }
    if (torque.sqrMagnitude() > 0) b->rb->activate(true);
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) { AddTorque(rotation() * torque, mode); }

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    BodyRec* b = Built(slot_);
    if (!b) return {};
    return FromBt(b->rb->getVelocityInLocalPoint(ToBt(worldPoint) - b->rb->getCenterOfMassPosition()));
}

bool Rigidbody::IsSleeping() const {
    BodyRec* b = Built(slot_);
    return b && b->rb->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    if (BodyRec* b = Built(slot_))
        if (!isKinematic_) b->rb->activate(true);
}

void Rigidbody::Sleep() {
    BodyRec* b = Built(slot_);
    if (!b || isKinematic_) return;
    // Cleared first, so that the body does not resume its old motion when it is woken.
    b->rb->setLinearVelocity(btVector3(0, 0, 0));
    b->rb->setAngularVelocity(btVector3(0, 0, 0));
    b->rb->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::Configure(Config& c) {
    float f = mass_;
    // A rejected mass leaves the current one in place. The upper bound also stops infinity, and a
    // tiny accepted value such as 1e-7 is still raised to 1e-6 by SetMass.
    if (c.Read("mass", f)) {
        // A body of no mass, of a negative one or of a mountain's flies off.
        if (std::isfinite(f) && f > 0 && f <= kMaxMass) SetMass(f);
        else c.Error(fmt::format("mass: {} kg is out of range (above 0, up to {})", f, kMaxMass));
    }
    f = drag_;
    if (c.Read("drag", f)) SetDrag(f);
    f = angularDrag_;
    if (c.Read("angularDrag", f)) SetAngularDrag(f);
    bool on = useGravity_;
    if (c.Read("useGravity", on)) SetUseGravity(on);
    on = isKinematic_;
    if (c.Read("isKinematic", on)) SetIsKinematic(on);
    Vector3 com;
    if (c.Read("centerOfMass", com)) SetCenterOfMass(com);
    int flags = 0;
    if (c.Read("constraints", flags)) {
        if (flags & ~static_cast<int>(RigidbodyConstraints::FreezeAll)) c.Error("constraints: unknown flag bits");
        // Unknown bits are reported but the known ones still apply: 131 is 128 + 2 + 1, and
        // masking with FreezeAll (126) leaves 2, FreezePositionX.
        SetConstraints(static_cast<RigidbodyConstraints>(flags & static_cast<int>(RigidbodyConstraints::FreezeAll)));
    }
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->AddBody(this);
}

void Rigidbody::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->RemoveBody(this);
}

} // namespace furrow
