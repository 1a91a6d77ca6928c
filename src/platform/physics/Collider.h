#pragma once
#include "platform/core/Component.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Bounds.h"

namespace furrow {

class PhysicMaterial;
class PhysicsWorld;
class Rigidbody;
struct RaycastHit;

// A collision shape on an object. Its tag and layer are its object's. A
// collider on an object with a Rigidbody, or on a child of one, is part of
// that body (several colliders make a compound body); one without a body is
// static. Trigger colliders report OnTriggerEnter/OnTriggerExit to the
// behaviours of their object and of their body's object; solid colliders
// report OnCollisionEnter. A collider that is disabled, deactivated or
// destroyed while overlapping a trigger reports the exit at once.
//
// Shape and pose may be set freely after the component is added: the world
// takes them up at the next physics step (or query), so a freshly built
// object enters the world only once, already in place.
class Collider : public Component {
public:
    enum class ShapeType { Box, Sphere, Capsule };

    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool on);
    // Centre of the shape in the object's local frame.
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& c);
    PhysicMaterial* sharedMaterial() const { return material_; }
    void SetSharedMaterial(PhysicMaterial* m);

    int layer() const;
    // The body this collider belongs to, or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the shape (from the current transform).
    Bounds bounds() const;
    // The point of the shape nearest to point (point itself when inside).
    Vector3 ClosestPoint(const Vector3& point) const;
    // A ray against this collider alone (disabled colliders are not hit).
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance) const;

    virtual ShapeType shapeType() const = 0;

    // Content fields: isTrigger, center, material (a material name).
    void Configure(Config& c) override;
    void OnEnable() override;
    void OnDisable() override;
    // A layer change of a body's part reaches the body at the next step.
    void OnObjectFlagsChanged() override;

protected:
    // Subclasses call this when their size changes.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    Vector3 center_{};
    PhysicMaterial* material_ = nullptr;
    bool isTrigger_ = false;
    int slot_ = -1;  // the world's record of this collider while registered
};

} // namespace furrow
