#pragma once
#include "platform/math/Vector3.h"

namespace furrow {

// An axis-aligned box in world space, given by its centre and half size.
struct Bounds {
    Vector3 center{};
    Vector3 extents{};

    constexpr Bounds() = default;
    // size is the full edge length on each axis.
    constexpr Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void SetMinMax(const Vector3& lo, const Vector3& hi);

    // Closed intervals: boxes that only touch intersect, a point on a face is contained.
    bool Intersects(const Bounds& other) const;
    bool Contains(const Vector3& point) const;
    void Encapsulate(const Vector3& point);
    void Encapsulate(const Bounds& other);
    // Grows the full size by amount on every axis.
    void Expand(float amount);
    Vector3 ClosestPoint(const Vector3& point) const;
    float SqrDistance(const Vector3& point) const;

    bool operator==(const Bounds&) const = default;
};

} // namespace furrow
