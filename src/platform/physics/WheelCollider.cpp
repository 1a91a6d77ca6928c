#include "platform/physics/WheelCollider.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/physics/ContentRange.h"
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
    InRange(c, "radius", radius, 0.05f, 5, " m");
    InRange(c, "suspensionDistance", suspensionDistance, 0, 3, " m");
    InRange(c, "mass", mass, 0.1f, 10000, " kg");
    InRange(c, "wheelDampingRate", wheelDampingRate, 0, 1000);
    InRange(c, "spring", suspensionSpring.spring, 0, 1e8f);
    InRange(c, "damper", suspensionSpring.damper, 0, 1e7f);
    InRange(c, "forwardStiffness", forwardFriction.stiffness, 0, 10);
    InRange(c, "sidewaysStiffness", sidewaysFriction.stiffness, 0, 10);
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
// spring and damper along its body's up axis, then the tyres. A tyre couples
// its wheel's spin to the ground speed under it, and the brake holds the
// spin, both solved together: a braked wheel grips the ground to a
// standstill and stays there, a brake stronger than the grip locks the wheel
// and the tyre slides. The grip is a friction ellipse (each direction up to
// the surface's grip times the load); a tyre pushed past it slides, and the
// faster it slides the less it grips, down to the asymptote share of its
// grip at 4 m/s of slip. The tyres of all wheels are solved together, a few
// passes over all of them, so that wheels of one body do not fight each
// other, and they reckon with the speed that gravity and the body's forces
// add in the step: a standing tyre does not creep.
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
    // The hitches between wheeled bodies take part, so that a towing and a
    // towed machine hold the ground together rather than each on its own.
    constexpr int kPasses = 8;
    if (activeWheels > 0)
        for (int pass = 0; pass < kPasses; ++pass) {
            for (size_t k = 0; k < wheels.size(); ++k) {
                WheelRec& w = wheels[pass % 2 ? wheels.size() - 1 - k : k];
                if (w.wheel && w.contact) Grip(w);
            }
            for (JointRec& j : joints)
                if (j.constraint && j.bodyA >= 0 && j.bodyB >= 0) HoldHitch(j);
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
    // A resting body wakes when a wheel drives or lets go of its brake (on a
    // slope it then rolls away), or when what it stands on moves or goes.
    const bool letGo = wc.brakeTorque < w.lastBrake;
    w.lastBrake = wc.brakeTorque;
    if (!rb->isActive()) {
        if (wc.motorTorque == 0 && !letGo && !GroundMoves(w)) return false;
        rb->activate(true);
    }
    return true;
}

// Whether the body under a sleeping wheel moves: an awake machine or trailer,
// a kinematic body on its way or put elsewhere, or one that is gone.
bool PhysicsWorld::Impl::GroundMoves(const WheelRec& w) const {
    if (w.groundBody < 0) return false;
    const BodyRec& g = bodies[static_cast<size_t>(w.groundBody)];
    if (!g.body || g.gen != w.groundGen || !g.inWorld || !g.rb) return true;
    if (g.rb->isKinematicObject()) return g.kinematicMove || g.teleported;
    return g.rb->isActive();
}

namespace {
// Slip speeds (m/s) between which a sliding tyre's grip falls from its
// peak to its asymptote share.
constexpr float kSlideStart = 0.5f, kSlideFull = 4.0f;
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
    w.jLong = w.jSide = w.jBrake = 0;

    // Drive and bearings act on the spin first.
    float omega = wc.omega_ + wc.motorTorque / w.inertia * dt;
    omega -= omega * std::min(1.0f, wc.wheelDampingRate * dt / w.inertia);

    RaycastHit ground;
    int wheelLayer = wc.gameObject()->layer() & 31;
    Vector3 mount = t->TransformPoint(wc.center);
    if (!RaycastClosest(mount, -up, travel + radius, static_cast<int>(collideMask[wheelLayer]), false, w.body, ground)) {
        w.groundBody = -1;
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
    w.groundBody = gr.body;
    if (gr.body >= 0) {
        w.groundGen = bodies[static_cast<size_t>(gr.body)].gen;
        if (!bodies[static_cast<size_t>(gr.body)].rb->isKinematicObject()) w.ground = bodies[static_cast<size_t>(gr.body)].rb;
    }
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
    wc.omega_ = omega;

    // What gravity and the body's own forces will add to its speed in this
    // step, which the tyre must hold as well.
    w.coming = (rb->getGravity() + rb->getTotalForce() * rb->getInvMass()) * dt;

    // Brakes and rolling resistance hold the spin, in the tyre's passes.
    w.brakeLimit = (std::max(wc.brakeTorque, 0.0f) + surface.rollingFriction * force * radius) * dt;

    Vector3 n = ground.normal;
    Vector3 fwd = Quaternion::AngleAxis(wc.steerAngle, up) * t->forward();
    fwd = (fwd - n * Vector3::Dot(fwd, n)).normalized();
    if (fwd.sqrMagnitude() == 0) fwd = bt->forward();
    w.forward = fwd;
    w.side = Vector3::Cross(n, fwd);
    const WheelFrictionCurve& ff = wc.forwardFriction;
    const WheelFrictionCurve& sf = wc.sidewaysFriction;
    Vector3 v = FromBt(rb->getVelocityInLocalPoint(w.point - rb->getCenterOfMassPosition()));
    if (w.ground) v -= FromBt(w.ground->getVelocityInLocalPoint(w.point - w.ground->getCenterOfMassPosition()));
    const float slipLong = omega * radius - Vector3::Dot(v, fwd), slipSide = Vector3::Dot(v, w.side);
    const float slipSpeed = std::sqrt(slipLong * slipLong + slipSide * slipSide);
    float standing = v.sqrMagnitude() < 0.25f && std::fabs(omega * radius) < 0.5f ? surface.staticFriction : 1.0f;
    w.maxLong = std::max(ff.extremumValue * ff.stiffness * surface.grip * standing * force * dt, 0.0f);
    w.maxSide = std::max(sf.extremumValue * sf.stiffness * surface.grip * standing * force * dt, 0.0f);
    // Sliding: the share of the grip that is left falls with the slip speed.
    const float slide = Mathf::InverseLerp(kSlideStart, kSlideFull, slipSpeed);
    auto share = [slide](const WheelFrictionCurve& c) {
        float asymptote = c.extremumValue > 0 ? std::clamp(c.asymptoteValue / c.extremumValue, 0.0f, 1.0f) : 0.0f;
        return Mathf::LerpUnclamped(1.0f, asymptote, slide);
    };
    w.slideLong = share(ff);
    w.slideSide = share(sf);
    w.rel = w.point - rb->getCenterOfMassPosition();
    w.invLong = rb->computeImpulseDenominator(w.point, ToBt(fwd));
    w.invSide = rb->computeImpulseDenominator(w.point, ToBt(w.side));
    if (w.ground) {
        w.groundRel = w.point - w.ground->getCenterOfMassPosition();
        w.invLong += w.ground->computeImpulseDenominator(w.point, ToBt(fwd));
        w.invSide += w.ground->computeImpulseDenominator(w.point, ToBt(w.side));
    }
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

// One pass of a tyre with its brake. Along the tyre the wheel's spin is a
// third party: first as if the brake held the wheel still (the ground speed
// under it brought to rest), and where that asks more of the brake than it
// has, the brake gives what it has and the tyre makes the wheel roll with
// what is left. Across the tyre, the sideways speed is brought to rest. The
// two impulses are then kept inside the grip (the tyre slides beyond it),
// and the brake holds what the sliding tyre leaves of the spin.
void PhysicsWorld::Impl::Grip(WheelRec& w) {
    WheelCollider& wc = *w.wheel;
    btRigidBody* rb = bodies[static_cast<size_t>(w.body)].rb;
    const float radius = std::max(wc.radius, 0.01f);
    const float I = w.inertia;
    const btVector3& rel = w.rel;
    Vector3 v = FromBt(rb->getVelocityInLocalPoint(rel) + w.coming);
    if (w.ground) v -= FromBt(w.ground->getVelocityInLocalPoint(w.groundRel));
    const float vLong = Vector3::Dot(v, w.forward), vSide = Vector3::Dot(v, w.side);
    const float omega = wc.omega_;
    const float invLong = w.invLong, invSide = w.invSide;
    const float invWheel = radius * radius / I;

    // Along: the wheel held still, else the brake at its limit.
    float dLong = invLong > 0 ? -vLong / invLong : 0.0f;
    float brake = w.jBrake + dLong * radius - omega * I;
    if (std::fabs(brake) > w.brakeLimit) {
        brake = std::clamp(brake, -w.brakeLimit, w.brakeLimit);
        const float dBrake = brake - w.jBrake;
        dLong = (omega * radius + dBrake * radius / I - vLong) / (invWheel + invLong);
    }
    float wantLong = w.jLong + dLong;
    float wantSide = w.jSide + (invSide > 0 ? -vSide / invSide : 0);

    // The grip.
    float el = w.maxLong > 0 ? wantLong / w.maxLong : (wantLong != 0 ? 1e9f : 0);
    float es = w.maxSide > 0 ? wantSide / w.maxSide : (wantSide != 0 ? 1e9f : 0);
    float e = std::sqrt(el * el + es * es);
    if (e > 1) {
        wantLong = el / e * w.maxLong * w.slideLong;
        wantSide = es / e * w.maxSide * w.slideSide;
        // The brake holds what the tyre leaves of the spin.
        brake = std::clamp(w.jBrake + (wantLong - w.jLong) * radius - omega * I, -w.brakeLimit, w.brakeLimit);
    }

    const float dL = wantLong - w.jLong, dS = wantSide - w.jSide;
    btVector3 impulse = ToBt(w.forward * dL + w.side * dS);
    rb->applyImpulse(impulse, rel);
    if (w.ground) w.ground->applyImpulse(-impulse, w.groundRel);
    wc.omega_ = omega + ((brake - w.jBrake) - dL * radius) / I;
    w.jLong = wantLong;
    w.jSide = wantSide;
    w.jBrake = brake;
}

// The anchors of a hitch move together: the relative speed at the anchor,
// one world axis after the other, brought to rest (the solver then holds the
// joint's limits and pulls back any drift).
void PhysicsWorld::Impl::HoldHitch(JointRec& j) {
    btRigidBody* a = bodies[static_cast<size_t>(j.bodyA)].rb;
    btRigidBody* b = bodies[static_cast<size_t>(j.bodyB)].rb;
    if (!a || !b || (!a->isActive() && !b->isActive())) return;
    const bool dynA = !a->isStaticOrKinematicObject(), dynB = !b->isStaticOrKinematicObject();
    if (!dynA && !dynB) return;
    const btVector3 pa = a->getCenterOfMassTransform() * j.constraint->getFrameOffsetA().getOrigin();
    const btVector3 ra = pa - a->getCenterOfMassPosition();
    const btVector3 rb = pa - b->getCenterOfMassPosition();
    for (int axis = 0; axis < 3; ++axis) {
        btVector3 n(0, 0, 0);
        n[axis] = 1;
        const float rel = (a->getVelocityInLocalPoint(ra) - b->getVelocityInLocalPoint(rb)).dot(n);
        const float inv = (dynA ? a->computeImpulseDenominator(pa, n) : 0.0f) +
                          (dynB ? b->computeImpulseDenominator(pa, n) : 0.0f);
        if (inv <= 0) continue;
        const btVector3 impulse = n * (-rel / inv);
        if (dynA) a->applyImpulse(impulse, ra);
        if (dynB) b->applyImpulse(-impulse, rb);
    }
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
