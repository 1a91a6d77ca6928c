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
    c.Read("targetPosition", suspensionSpring.targetPosition);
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

void PhysicsWorld::Impl::StepWheels(float dt) {
    activeWheels = 0;
    for (WheelRec& w : wheels) {
        if (!w.wheel) continue;
        if (w.resolve) {
            w.body = ResolveBody(w.wheel);
            w.resolve = false;
        }
        StepWheel(w, dt);
    }
}

// One wheel for one step, as impulses on the body before the solver runs:
// the spring and damper along the body's up axis, then the tyre, which
// couples the wheel's spin to the ground speed under it as far as the grip
// of the surface allows (a friction ellipse, sliding beyond it).
void PhysicsWorld::Impl::StepWheel(WheelRec& w, float dt) {
    WheelCollider& wc = *w.wheel;
    if (w.body < 0) {
        wc.grounded_ = false;
        return;
    }
    BodyRec& b = bodies[static_cast<size_t>(w.body)];
    if (!b.inWorld || b.rb->isKinematicObject()) {
        // Parked: no wheel physics at all.
        wc.grounded_ = false;
        return;
    }
    btRigidBody* rb = b.rb;
    if (!rb->isActive()) {
        if (wc.motorTorque == 0) return;
        rb->activate(true);
    }
    ++activeWheels;
    Transform* t = wc.transform();
    Transform* bt = b.body->transform();
    const Vector3 up = bt->up();
    const float radius = std::max(wc.radius, 0.01f);
    const float travel = std::max(wc.suspensionDistance, 0.0f);
    const float inertia = std::max(0.5f * wc.mass * radius * radius, 0.01f);
    Vector3 mount = t->TransformPoint(wc.center);
    float omega = wc.omega_;

    RaycastHit ground;
    int wheelLayer = wc.gameObject()->layer() & 31;
    bool hit = RaycastClosest(mount, -up, travel + radius, static_cast<int>(collideMask[wheelLayer]), false, w.body,
                              ground);
    auto freeSpin = [&]() {
        omega += wc.motorTorque / inertia * dt;
        omega = Mathf::MoveTowards(omega, 0, wc.brakeTorque / inertia * dt);
        omega -= omega * std::min(1.0f, wc.wheelDampingRate * dt / inertia);
    };
    if (!hit) {
        freeSpin();
        wc.grounded_ = false;
        wc.compression_ = 0;
        wc.lastCompression_ = 0;
        wc.hit_ = WheelHit{};
        wc.omega_ = omega;
        wc.spin_ = std::fmod(wc.spin_ + omega * dt, 2 * Mathf::PI);
        return;
    }
    const ColliderRec& gr = colliders[static_cast<size_t>(ground.collider->slot_)];
    btRigidBody* groundBody = nullptr;
    if (gr.body >= 0 && !bodies[static_cast<size_t>(gr.body)].rb->isKinematicObject())
        groundBody = bodies[static_cast<size_t>(gr.body)].rb;
    WheelSurface surface{};
    if (auto it = surfaces.find(ground.collider->sharedMaterial()); it != surfaces.end()) surface = it->second;

    // Suspension.
    float compression = travel - (ground.distance - radius);
    float compressionSpeed = (compression - wc.lastCompression_) / dt;
    float force = wc.suspensionSpring.spring * compression + wc.suspensionSpring.damper * compressionSpeed;
    if (compression > travel) force += wc.suspensionSpring.spring * 10 * (compression - travel);  // bump stop
    force = std::max(force, 0.0f);
    btVector3 contact = ToBt(ground.point);
    btVector3 rel = contact - rb->getCenterOfMassPosition();
    btVector3 lift = ToBt(up) * (force * dt);
    rb->applyImpulse(lift, rel);
    if (groundBody) groundBody->applyImpulse(-lift, contact - groundBody->getCenterOfMassPosition());

    // Tyre frame on the ground.
    Vector3 n = ground.normal;
    Vector3 fwd = Quaternion::AngleAxis(wc.steerAngle, up) * t->forward();
    fwd = (fwd - n * Vector3::Dot(fwd, n)).normalized();
    if (fwd.sqrMagnitude() == 0) fwd = bt->forward();
    Vector3 side = Vector3::Cross(n, fwd);
    Vector3 v = FromBt(rb->getVelocityInLocalPoint(rel));
    if (groundBody) v -= FromBt(groundBody->getVelocityInLocalPoint(contact - groundBody->getCenterOfMassPosition()));
    float vLong = Vector3::Dot(v, fwd), vLat = Vector3::Dot(v, side);

    // Spin from drive, brake, rolling resistance and bearings.
    omega += wc.motorTorque / inertia * dt;
    float hold = (std::max(wc.brakeTorque, 0.0f) + surface.rollingFriction * force * radius) / inertia * dt;
    omega = Mathf::MoveTowards(omega, 0, hold);
    omega -= omega * std::min(1.0f, wc.wheelDampingRate * dt / inertia);

    // Impulses that would make the tyre roll without slipping.
    float slipSpeed = omega * radius - vLong;
    float invWheel = radius * radius / inertia;
    float invLong = rb->computeImpulseDenominator(contact, ToBt(fwd));
    float invLat = rb->computeImpulseDenominator(contact, ToBt(side));
    float jLong = slipSpeed / (invWheel + invLong);
    float jLat = invLat > 0 ? -vLat / invLat : 0;
    // Grip limits.
    const WheelFrictionCurve& ff = wc.forwardFriction;
    const WheelFrictionCurve& sf = wc.sidewaysFriction;
    bool standing = v.sqrMagnitude() < 0.25f && std::fabs(omega * radius) < 0.5f;
    float hold0 = standing ? surface.staticFriction : 1.0f;
    float maxLong = ff.extremumValue * ff.stiffness * surface.grip * hold0 * force * dt;
    float maxLat = sf.extremumValue * sf.stiffness * surface.grip * hold0 * force * dt;
    float el = maxLong > 0 ? jLong / maxLong : (jLong != 0 ? 1e9f : 0);
    float es = maxLat > 0 ? jLat / maxLat : (jLat != 0 ? 1e9f : 0);
    float e = std::sqrt(el * el + es * es);
    if (e > 1) {
        // Sliding: what is left of the grip acts against the slip.
        float kl = ff.extremumValue > 0 ? std::clamp(ff.asymptoteValue / ff.extremumValue, 0.0f, 1.0f) : 0;
        float ks = sf.extremumValue > 0 ? std::clamp(sf.asymptoteValue / sf.extremumValue, 0.0f, 1.0f) : 0;
        jLong = (el / e) * maxLong * kl;
        jLat = (es / e) * maxLat * ks;
    }
    btVector3 impulse = ToBt(fwd * jLong + side * jLat);
    rb->applyImpulse(impulse, rel);
    if (groundBody) groundBody->applyImpulse(-impulse, contact - groundBody->getCenterOfMassPosition());
    omega -= jLong * radius / inertia;

    float groundSpeed = std::max(v.magnitude(), 1.0f);
    wc.hit_.point = ground.point;
    wc.hit_.normal = n;
    wc.hit_.forwardDir = fwd;
    wc.hit_.sidewaysDir = side;
    wc.hit_.force = force;
    wc.hit_.forwardSlip = slipSpeed / std::max(std::fabs(vLong), 1.0f);
    wc.hit_.sidewaysSlip = vLat / groundSpeed;
    wc.hit_.collider = ground.collider;
    wc.hit_.surface = surface;
    wc.grounded_ = true;
    wc.compression_ = compression;
    wc.lastCompression_ = compression;
    wc.omega_ = omega;
    wc.spin_ = std::fmod(wc.spin_ + omega * dt, 2 * Mathf::PI);
}

} // namespace furrow
