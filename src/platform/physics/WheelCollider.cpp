#include "platform/physics/WheelCollider.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include <algorithm>
#include <cmath>

namespace furrow {

FURROW_COMPONENT(WheelCollider)

WheelCollider::WheelCollider() = default;

WheelCollider::~WheelCollider() {
    if (slot_ >= 0)
        if (PhysicsWorld* w = PhysicsWorld::Current()) w->RemoveWheel(this);
}

float WheelCollider::rpm() const { return omega_ * 60.0f / (2.0f * Mathf::PI); }

Rigidbody* WheelCollider::attachedRigidbody() const { return Rigidbody::AttachedTo(*this); }

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    Transform* t = transform();
    Rigidbody* rb = attachedRigidbody();
    Vector3 up = rb ? rb->transform()->up() : t->up();
    float travel = std::max(suspensionDistance, 0.0f);
    float drop = std::clamp(travel - compression_, 0.0f, travel);
    position = t->TransformPoint(center) - up * drop;
    rotation = Quaternion::AngleAxis(steerAngle, up) * t->rotation() *
               Quaternion::AngleAxis(spin_ * Mathf::Rad2Deg, Vector3::right());
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

void WheelCollider::Configure(Config& c) {
    c.Read("center", center);
    c.Read("radius", radius);
    c.Read("suspensionDistance", suspensionDistance);
    c.Read("mass", mass);
    c.Read("wheelDampingRate", wheelDampingRate);
    c.Read("spring", suspensionSpring.spring);
    c.Read("damper", suspensionSpring.damper);
    c.Read("forwardStiffness", forwardFriction.stiffness);
    c.Read("sidewaysStiffness", sidewaysFriction.stiffness);
}

void WheelCollider::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->AddWheel(this);
}

void WheelCollider::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->RemoveWheel(this);
    grounded_ = false;
    omega_ = 0;
}

// ------------------------------------------------------------------ simulation

// Wheels push their bodies with impulses before the solver runs: first every
// spring and damper along its body's up axis, then the tyres, which couple
// each wheel's spin to the ground speed under it as far as the surface's
// grip allows (a friction ellipse; beyond it the tyre slides on what is left
// of the grip). The tyres are solved together, a few passes over all of
// them, so that wheels of one body do not fight each other.
void PhysicsWorld::Impl::StepWheels(float dt) {
    activeWheels = 0;
    for (WheelRec& w : wheels) {
        if (!w.wheel) continue;
        if (w.resolve) {
            w.body = ResolveBody(w.wheel);
            w.resolve = false;
        }
        w.contact = false;
        btRigidBody* rb;
        if (!WheelBody(w, rb)) continue;
        ++activeWheels;
        Suspend(w, dt);
    }
    // Passes alternate their order so that no wheel of a pair is favoured.
    constexpr int kPasses = 6;
    for (int pass = 0; pass < kPasses; ++pass)
        for (size_t k = 0; k < wheels.size(); ++k) {
            WheelRec& w = wheels[pass % 2 ? wheels.size() - 1 - k : k];
            if (w.wheel && w.contact) Grip(w);
        }
    for (WheelRec& w : wheels) {
        btRigidBody* rb;
        if (w.wheel && WheelBody(w, rb)) FinishWheel(w, dt);
    }
}

// The body a wheel works on this step: none for a kinematic (parked) or
// sleeping body, whose wheels cost nothing.
bool PhysicsWorld::Impl::WheelBody(WheelRec& w, btRigidBody*& rb) {
    WheelCollider& wc = *w.wheel;
    if (w.body < 0) {
        wc.grounded_ = false;
        return false;
    }
    BodyRec& b = bodies[static_cast<size_t>(w.body)];
    if (!b.inWorld || b.rb->isKinematicObject()) {
        wc.grounded_ = false;
        return false;
    }
    rb = b.rb;
    if (!rb->isActive()) {
        if (wc.motorTorque == 0) return false;
        rb->activate(true);
    }
    return true;
}

void PhysicsWorld::Impl::Suspend(WheelRec& w, float dt) {
    WheelCollider& wc = *w.wheel;
    BodyRec& b = bodies[static_cast<size_t>(w.body)];
    btRigidBody* rb = b.rb;
    Transform* t = wc.transform();
    Transform* bt = b.body->transform();
    const Vector3 up = bt->up();
    const float radius = std::max(wc.radius, 0.01f);
    const float travel = std::max(wc.suspensionDistance, 0.0f);
    w.inertia = std::max(0.5f * wc.mass * radius * radius, 0.01f) + std::max(wc.driveInertia, 0.0f);
    w.jLong = w.jSide = 0;

    // Drive, brake and bearings act on the spin first.
    float omega = wc.omega_ + wc.motorTorque / w.inertia * dt;
    omega -= omega * std::min(1.0f, wc.wheelDampingRate * dt / w.inertia);

    RaycastHit ground;
    int wheelLayer = wc.gameObject()->layer() & 31;
    Vector3 mount = t->TransformPoint(wc.center);
    if (!RaycastClosest(mount, -up, travel + radius, static_cast<int>(collideMask[wheelLayer]), false, w.body, ground)) {
        omega = Mathf::MoveTowards(omega, 0, std::max(wc.brakeTorque, 0.0f) / w.inertia * dt);
        wc.omega_ = omega;
        wc.grounded_ = false;
        wc.compression_ = 0;
        wc.lastCompression_ = 0;
        wc.hit_ = WheelHit{};
        return;
    }
    const ColliderRec& gr = colliders[static_cast<size_t>(ground.collider->slot_)];
    w.ground = nullptr;
    if (gr.body >= 0 && !bodies[static_cast<size_t>(gr.body)].rb->isKinematicObject())
        w.ground = bodies[static_cast<size_t>(gr.body)].rb;
    WheelSurface surface{};
    if (auto it = surfaces.find(ground.collider->sharedMaterial()); it != surfaces.end()) surface = it->second;

    float compression = travel - (ground.distance - radius);
    float compressionSpeed = (compression - wc.lastCompression_) / dt;
    float force = wc.suspensionSpring.spring * compression + wc.suspensionSpring.damper * compressionSpeed;
    if (compression > travel) force += wc.suspensionSpring.spring * 10 * (compression - travel);  // bump stop
    force = std::max(force, 0.0f);
    w.point = ToBt(ground.point);
    btVector3 lift = ToBt(up) * (force * dt);
    rb->applyImpulse(lift, w.point - rb->getCenterOfMassPosition());
    if (w.ground) w.ground->applyImpulse(-lift, w.point - w.ground->getCenterOfMassPosition());

    // Brakes and rolling resistance hold the spin (never past standstill).
    float hold = (std::max(wc.brakeTorque, 0.0f) + surface.rollingFriction * force * radius) / w.inertia * dt;
    omega = Mathf::MoveTowards(omega, 0, hold);
    wc.omega_ = omega;

    Vector3 n = ground.normal;
    Vector3 fwd = Quaternion::AngleAxis(wc.steerAngle, up) * t->forward();
    fwd = (fwd - n * Vector3::Dot(fwd, n)).normalized();
    if (fwd.sqrMagnitude() == 0) fwd = bt->forward();
    w.forward = fwd;
    w.side = Vector3::Cross(n, fwd);
    const WheelFrictionCurve& ff = wc.forwardFriction;
    const WheelFrictionCurve& sf = wc.sidewaysFriction;
    float standing = rb->getLinearVelocity().length2() < 0.25f && std::fabs(omega * radius) < 0.5f ? surface.staticFriction : 1.0f;
    w.maxLong = std::max(ff.extremumValue * ff.stiffness * surface.grip * standing * force * dt, 0.0f);
    w.maxSide = std::max(sf.extremumValue * sf.stiffness * surface.grip * standing * force * dt, 0.0f);
    w.slideLong = ff.extremumValue > 0 ? std::clamp(ff.asymptoteValue / ff.extremumValue, 0.0f, 1.0f) : 0;
    w.slideSide = sf.extremumValue > 0 ? std::clamp(sf.asymptoteValue / sf.extremumValue, 0.0f, 1.0f) : 0;
    w.contact = true;

    wc.hit_.point = ground.point;
    wc.hit_.normal = n;
    wc.hit_.forwardDir = fwd;
    wc.hit_.sidewaysDir = w.side;
    wc.hit_.force = force;
    wc.hit_.collider = ground.collider;
    wc.hit_.surface = surface;
    wc.grounded_ = true;
    wc.compression_ = compression;
    wc.lastCompression_ = compression;
}

// One pass of a tyre: the impulse that would make it roll without slipping,
// added to what it gave already, kept inside its grip.
void PhysicsWorld::Impl::Grip(WheelRec& w) {
    WheelCollider& wc = *w.wheel;
    btRigidBody* rb = bodies[static_cast<size_t>(w.body)].rb;
    const float radius = std::max(wc.radius, 0.01f);
    btVector3 rel = w.point - rb->getCenterOfMassPosition();
    Vector3 v = FromBt(rb->getVelocityInLocalPoint(rel));
    if (w.ground) v -= FromBt(w.ground->getVelocityInLocalPoint(w.point - w.ground->getCenterOfMassPosition()));
    float vLong = Vector3::Dot(v, w.forward), vSide = Vector3::Dot(v, w.side);
    float slip = wc.omega_ * radius - vLong;
    float invWheel = radius * radius / w.inertia;
    float invLong = rb->computeImpulseDenominator(w.point, ToBt(w.forward));
    float invSide = rb->computeImpulseDenominator(w.point, ToBt(w.side));
    if (w.ground) {
        invLong += w.ground->computeImpulseDenominator(w.point, ToBt(w.forward));
        invSide += w.ground->computeImpulseDenominator(w.point, ToBt(w.side));
    }
    float wantLong = w.jLong + slip / (invWheel + invLong);
    float wantSide = w.jSide + (invSide > 0 ? -vSide / invSide : 0);
    float el = w.maxLong > 0 ? wantLong / w.maxLong : (wantLong != 0 ? 1e9f : 0);
    float es = w.maxSide > 0 ? wantSide / w.maxSide : (wantSide != 0 ? 1e9f : 0);
    float e = std::sqrt(el * el + es * es);
    if (e > 1) {
        wantLong = el / e * w.maxLong * w.slideLong;
        wantSide = es / e * w.maxSide * w.slideSide;
    }
    float dLong = wantLong - w.jLong, dSide = wantSide - w.jSide;
    w.jLong = wantLong;
    w.jSide = wantSide;
    btVector3 impulse = ToBt(w.forward * dLong + w.side * dSide);
    rb->applyImpulse(impulse, rel);
    if (w.ground) w.ground->applyImpulse(-impulse, w.point - w.ground->getCenterOfMassPosition());
    wc.omega_ -= dLong * radius / w.inertia;
}

void PhysicsWorld::Impl::FinishWheel(WheelRec& w, float dt) {
    WheelCollider& wc = *w.wheel;
    if (w.contact) {
        btRigidBody* rb = bodies[static_cast<size_t>(w.body)].rb;
        Vector3 v = FromBt(rb->getVelocityInLocalPoint(w.point - rb->getCenterOfMassPosition()));
        float vLong = Vector3::Dot(v, w.forward);
        float slip = wc.omega_ * std::max(wc.radius, 0.01f) - vLong;
        wc.hit_.forwardSlip = slip / std::max(std::fabs(vLong), 1.0f);
        wc.hit_.sidewaysSlip = Vector3::Dot(v, w.side) / std::max(v.magnitude(), 1.0f);
    }
    wc.spin_ = std::fmod(wc.spin_ + wc.omega_ * dt, 2 * Mathf::PI);
}

} // namespace furrow
