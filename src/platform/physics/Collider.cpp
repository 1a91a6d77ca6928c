/*
 * Holds what all collider shapes share: centre, trigger flag, material and the registration with
 * the PhysicsWorld. Enabling and disabling add and remove the collider, and setters pass real
 * changes on through ShapeChanged while it has a slot. Bounds, closest point and ray queries do
 * not go through the world: each builds a ColliderGeometry from the current transform.
 */
#include "platform/physics/Collider.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/GameObject.h"
#include "platform/physics/ColliderGeometry.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"

namespace furrow {

Collider::~Collider() {
    // Only a collider that still holds a slot has a record to remove, and the world may already be
    // gone.
    if (slot_ >= 0)
        if (PhysicsWorld* w = PhysicsWorld::Current()) w->RemoveCollider(this);
}

void Collider::SetIsTrigger(bool on) {
    if (isTrigger_ == on) return;
    isTrigger_ = on;
    ShapeChanged();
}

void Collider::SetCenter(const Vector3& c) {
    if (center_ == c) return;
    center_ = c;
    ShapeChanged();
}

void Collider::SetSharedMaterial(PhysicMaterial* m) {
    // Materials are compared by address, so setting the same one again reports nothing, even if
    // its values have changed since.
    if (material_ == m) return;
    material_ = m;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    // Before registration there is no record to update; the new value simply stays in the field.
    if (slot_ < 0) return;
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->ColliderChanged(this);
}

int Collider::layer() const { return gameObject()->layer(); }

Rigidbody* Collider::attachedRigidbody() const { return Rigidbody::AttachedTo(*this); }

Bounds Collider::bounds() const { return ColliderGeometry::Of(*this).WorldBounds(); }

Vector3 Collider::ClosestPoint(const Vector3& point) const { return ColliderGeometry::Of(*this).ClosestPoint(point); }

bool Collider::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance) const {
    if (!isActiveAndEnabled()) return false;
    // Callers may pass a direction of any length; normalising makes maxDistance and hit.distance
    // world lengths.
    Vector3 dir = direction.normalized();
    if (dir.sqrMagnitude() == 0) return false;
    float t;
    Vector3 n;
    // A miss returns before hit is written, so the caller's struct keeps its old content.
    if (!ColliderGeometry::Of(*this).Raycast(origin, dir, maxDistance, t, n)) return false;
    hit.distance = t;
    hit.point = origin + dir * t;
    hit.normal = n;
    hit.collider = const_cast<Collider*>(this);
    return true;
}

void Collider::Configure(Config& c) {
    bool trigger = isTrigger_;
    if (c.Read("isTrigger", trigger)) SetIsTrigger(trigger);
    Vector3 center = center_;
    if (c.Read("center", center)) SetCenter(center);
    std::string material;
    // A missing field leaves the material as it is, while an empty name clears it.
    if (c.Read("material", material)) SetSharedMaterial(material.empty() ? nullptr : PhysicMaterial::Get(material));
}

void Collider::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->AddCollider(this);
}

void Collider::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->RemoveCollider(this);
}

void Collider::OnObjectFlagsChanged() {
    if (slot_ >= 0)
        if (PhysicsWorld* w = PhysicsWorld::Current()) w->ColliderLayerChanged(this);
}

} // namespace furrow
