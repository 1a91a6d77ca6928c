#pragma once
// The exact shape of a collider in world space, for queries (rays, spheres,
// closest points) and bounds. Built from the collider's Transform.
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/Collider.h"

namespace furrow {

class ColliderGeometry {
public:
    Collider::ShapeType type = Collider::ShapeType::Box;
    Vector3 half{};          // box: half extents
    float radius = 0;        // sphere and capsule
    float halfSegment = 0;   // capsule: half length of the core segment (0: a sphere)
    int axis = 1;            // capsule: local axis of the segment
    Vector3 position{};      // world centre of the shape
    Quaternion rotation{};

    static ColliderGeometry Of(const Collider& c);
    // Shape sizes with a scale (no pose).
    static ColliderGeometry Sized(const Collider& c, const Vector3& scale);

    // Entry distance along a unit direction within maxDistance; a ray that
    // starts inside hits at distance 0 with the normal against the ray.
    bool Raycast(const Vector3& origin, const Vector3& dir, float maxDistance, float& distance, Vector3& normal) const;
    bool OverlapsSphere(const Vector3& center, float r) const;
    // Whether two shapes touch or overlap (exact for every pair of kinds).
    bool Overlaps(const ColliderGeometry& other) const;
    Vector3 ClosestPoint(const Vector3& p) const;
    Bounds WorldBounds() const;
    // Half extents of the box around the shape in its own frame.
    Vector3 LocalHalfExtents() const;

private:
    void Segment(Vector3& a, Vector3& b) const;  // capsule core, world
    bool BoxOverlapsBox(const ColliderGeometry& o) const;
    float SqrDistanceToSegment(const Vector3& a, const Vector3& b) const;  // box only
};

} // namespace furrow
