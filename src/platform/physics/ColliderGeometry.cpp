/*
 * Answers ray, closest point, bounds and overlap questions for boxes, spheres and capsules with
 * plain vector arithmetic. Sized works the scale into the dimensions, and Of adds the world
 * position and rotation. Ray and closest point queries turn their input into the shape's unrotated
 * frame, solve there and turn the result back. Overlaps picks a test for each pair of shapes;
 * pairs with a sphere and box with capsule rest on ClosestPoint returning an inside point
 * unchanged. Ray directions have to be of unit length.
 */
#include "platform/physics/ColliderGeometry.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"
#include <algorithm>
#include <cmath>

namespace furrow {

namespace {

Vector3 AbsV(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Ray against a sphere at the origin; t of entry (0 when starting inside).
bool RaySphere(const Vector3& o, const Vector3& d, float r, float maxD, float& t, Vector3& n) {
    // For a unit direction the hits solve t*t + 2*b*t + c = 0. From 5 in front of a sphere of
    // radius 1, b is -5, c is 24 and disc is 1, so the entry is at 4.
    float b = Vector3::Dot(o, d);
    float c = Vector3::Dot(o, o) - r * r;
    if (c <= 0) {  // inside
        t = 0;
        n = -d;
        return true;
    }
    // The start is outside here, so a ray heading away from the centre cannot hit.
    if (b > 0) return false;
    float disc = b * b - c;
    if (disc < 0) return false;
    float hit = -b - std::sqrt(disc);
    if (hit > maxD) return false;
    t = std::max(hit, 0.0f);
    n = (o + d * t).normalized();
    return true;
}

// Ray against an axis-aligned box centred at the origin.
bool RayBox(const Vector3& o, const Vector3& d, const Vector3& h, float maxD, float& t, Vector3& n) {
    // tmin to tmax is the stretch of the ray that lies between the face pairs tested so far; once
    // it is empty the ray misses.
    float tmin = 0, tmax = maxD;
    int hitAxis = -1;
    float hitSign = 0;
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(o[i]) > h[i]) inside = false;
        // A ray parallel to this pair of faces would divide by zero. It either stays outside them
        // for its whole length or is not limited by them.
        if (std::fabs(d[i]) < 1e-12f) {
            if (std::fabs(o[i]) > h[i]) return false;
            continue;
        }
        float inv = 1.0f / d[i];
        // With h 1, start -3 and direction 1 on an axis, t1 is 2 and t2 is 4: entry through the
        // negative face, hence sign -1. A negative direction swaps the two and enters through the
        // positive face.
        float t1 = (-h[i] - o[i]) * inv;
        float t2 = (h[i] - o[i]) * inv;
        float sign = -1;
        if (t1 > t2) { std::swap(t1, t2); sign = 1; }
        // The pair of faces entered last is the one where the ray reaches the box, so it gives the
        // normal.
        if (t1 > tmin) { tmin = t1; hitAxis = i; hitSign = sign; }
        if (t2 < tmax) tmax = t2;
        if (tmin > tmax) return false;
    }
    if (inside) {
        t = 0;
        n = -d;
        return true;
    }
    if (hitAxis < 0) return false;
    t = tmin;
    n = Vector3{};
    n[hitAxis] = hitSign;
    return true;
}

// Ray against a capsule along the y axis centred at the origin.
bool RayCapsuleY(const Vector3& o, const Vector3& d, float r, float hs, float maxD, float& t, Vector3& n) {
    // Inside test first.
    float cy = std::clamp(o.y, -hs, hs);
    // cy is the height of the nearest point on the core segment, so the start is inside exactly
    // when it lies within r of that point.
    Vector3 rel{o.x, o.y - cy, o.z};
    if (rel.sqrMagnitude() <= r * r) {
        t = 0;
        n = -d;
        return true;
    }
    // A value beyond maxD stands for no hit yet.
    float best = maxD + 1;
    Vector3 bestN{};
    // Cylinder side.
    float a = d.x * d.x + d.z * d.z;
    // A ray along the axis cannot enter through the side and would divide by zero; the caps deal
    // with it.
    if (a > 1e-12f) {
        float b = o.x * d.x + o.z * d.z;
        float c = o.x * o.x + o.z * o.z - r * r;
        // Only x and z enter here, so a is not 1 as in RaySphere, but th is still a distance along
        // the full ray.
        float disc = b * b - a * c;
        if (disc >= 0) {
            float th = (-b - std::sqrt(disc)) / a;
            if (th >= 0 && th <= maxD) {
                float y = o.y + d.y * th;
                // Above or below the segment the surface is a cap and not the cylinder, so a hit
                // there is left to the spheres.
                if (y >= -hs && y <= hs) {
                    best = th;
                    bestN = Vector3{o.x + d.x * th, 0, o.z + d.z * th}.normalized();
                }
            }
        }
    }
    // End caps.
    for (float s : {-hs, hs}) {
        float th;
        Vector3 nn;
        Vector3 oc{o.x, o.y - s, o.z};
        // Whole spheres are tested. Their inner halves lie within the capsule, so taking the least
        // distance lets the true outer surface win.
        if (RaySphere(oc, d, r, maxD, th, nn) && th < best) {
            best = th;
            bestN = nn;
        }
    }
    if (best > maxD) return false;
    t = best;
    n = bestN;
    return true;
}

// Swaps components so that the capsule axis becomes y (and back).
Vector3 ToY(const Vector3& v, int axis) {
    // Swapping two components is its own inverse and keeps lengths and dot products, so one
    // function serves the ray on the way in and the normal on the way out.
    if (axis == 0) return {v.y, v.x, v.z};
    if (axis == 2) return {v.x, v.z, v.y};
    return v;
}

} // namespace

ColliderGeometry ColliderGeometry::Sized(const Collider& c, const Vector3& scale) {
    ColliderGeometry g;
    g.type = c.shapeType();
    // Mirroring by a negative scale does not change the size, so signs are dropped.
    Vector3 s = AbsV(scale);
    switch (g.type) {
    case Collider::ShapeType::Box: {
        const auto& b = static_cast<const BoxCollider&>(c);
        g.half = AbsV(Vector3::Scale(b.size(), s)) * 0.5f;
        break;
    }
    case Collider::ShapeType::Sphere: {
        const auto& sp = static_cast<const SphereCollider&>(c);
        // A sphere stays a sphere under uneven scale and takes the largest factor: radius 0.5 at
        // scale (1, 2, 3) becomes 1.5.
        g.radius = std::fabs(sp.radius()) * std::max({s.x, s.y, s.z});
        break;
    }
    case Collider::ShapeType::Capsule: {
        const auto& cap = static_cast<const CapsuleCollider&>(c);
        g.axis = std::clamp(cap.direction(), 0, 2);
        float along = s[g.axis];
        // The cross-section stays round too, using the larger of the two scales across the axis.
        float across = std::max(s[(g.axis + 1) % 3], s[(g.axis + 2) % 3]);
        g.radius = std::fabs(cap.radius()) * across;
        // Height 2 and radius 0.5 at scale 1 leave a half segment of 0.5. A height below twice the
        // radius gives 0, which is a sphere.
        g.halfSegment = std::max(0.0f, std::fabs(cap.height()) * along * 0.5f - g.radius);
        break;
    }
    }
    return g;
}

ColliderGeometry ColliderGeometry::Of(const Collider& c) {
    const Transform* t = c.transform();
    ColliderGeometry g = Sized(c, t->lossyScale());
    // Sizes already contain the scale, so from here on a position and a rotation are enough.
    g.position = t->TransformPoint(c.center());
    g.rotation = t->rotation();
    return g;
}

Vector3 ColliderGeometry::LocalHalfExtents() const {
    switch (type) {
    case Collider::ShapeType::Box: return half;
    case Collider::ShapeType::Sphere: return {radius, radius, radius};
    case Collider::ShapeType::Capsule: {
        Vector3 h{radius, radius, radius};
        h[axis] += halfSegment;
        return h;
    }
    }
    return {};
}

Bounds ColliderGeometry::WorldBounds() const {
    Vector3 h = LocalHalfExtents();
    Vector3 ax = rotation * Vector3::right(), ay = rotation * Vector3::up(), az = rotation * Vector3::forward();
    // Each world extent sums the shares of the three turned axes: a cube of half size 1 turned 45
    // degrees about y reaches about 1.414 in x and z. Spheres and capsules go through their local
    // box too, so their bounds can be wider than the shape.
    Vector3 e = AbsV(ax) * h.x + AbsV(ay) * h.y + AbsV(az) * h.z;
    Bounds b;
    b.center = position;
    b.extents = e;
    return b;
}

bool ColliderGeometry::Raycast(const Vector3& origin, const Vector3& dir, float maxDistance, float& distance,
                               Vector3& normal) const {
    Quaternion inv = Quaternion::Inverse(rotation);
    // Rotation and translation keep lengths, so the distance found in the local frame is valid in
    // the world as it stands.
    Vector3 o = inv * (origin - position);
    Vector3 d = inv * dir;
    // A shape exactly at the end of the ray is hit, rounding aside.
    maxDistance += 1e-5f * std::max(1.0f, maxDistance);
    float t = 0;
    Vector3 n{};
    bool hit = false;
    switch (type) {
    case Collider::ShapeType::Box: hit = RayBox(o, d, half, maxDistance, t, n); break;
    case Collider::ShapeType::Sphere: hit = RaySphere(o, d, radius, maxDistance, t, n); break;
    case Collider::ShapeType::Capsule:
        hit = RayCapsuleY(ToY(o, axis), ToY(d, axis), radius, halfSegment, maxDistance, t, n);
        n = ToY(n, axis);
        break;
    }
    if (!hit) return false;
    // The outputs are written only on a hit.
    distance = t;
    normal = (rotation * n).normalized();
    return true;
}

Vector3 ColliderGeometry::ClosestPoint(const Vector3& p) const {
    Quaternion inv = Quaternion::Inverse(rotation);
    Vector3 l = inv * (p - position);
    Vector3 c{};
    switch (type) {
    case Collider::ShapeType::Box:
        c = {std::clamp(l.x, -half.x, half.x), std::clamp(l.y, -half.y, half.y), std::clamp(l.z, -half.z, half.z)};
        break;
    case Collider::ShapeType::Sphere:
        c = l.sqrMagnitude() <= radius * radius ? l : l.normalized() * radius;
        break;
    case Collider::ShapeType::Capsule: {
        Vector3 core{};
        // Once the nearest point of the core segment is known, the rest is the sphere case around
        // it.
        core[axis] = std::clamp(l[axis], -halfSegment, halfSegment);
        Vector3 rel = l - core;
        c = rel.sqrMagnitude() <= radius * radius ? l : core + rel.normalized() * radius;
        break;
    }
    }
    return position + rotation * c;
}

bool ColliderGeometry::OverlapsSphere(const Vector3& center, float r) const {
    Vector3 q = ClosestPoint(center);
    // Touching counts as overlap. A centre inside the shape has distance 0 and overlaps for any
    // radius.
    return (q - center).sqrMagnitude() <= r * r;
}

void ColliderGeometry::Segment(Vector3& a, Vector3& b) const {
    Vector3 d{};
    // The ends are the centres of the caps, not the tips of the capsule.
    d[axis] = halfSegment;
    d = rotation * d;
    a = position - d;
    b = position + d;
}

namespace {

// Squared distance between segments p1-q1 and p2-q2.
float SqrSegmentDistance(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2) {
    Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = d1.sqrMagnitude(), e = d2.sqrMagnitude(), f = Vector3::Dot(d2, r);
    float s = 0, t = 0;
    // A segment of no length comes from a capsule that has shrunk to a sphere; these branches keep
    // its zero square out of the divisions.
    if (a <= 1e-12f && e <= 1e-12f) return r.sqrMagnitude();
    if (a <= 1e-12f) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = Vector3::Dot(d1, r);
        if (e <= 1e-12f) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = Vector3::Dot(d1, d2), denom = a * e - b * b;
            // Find the nearest point on the first line, held to its segment. For parallel lines
            // denom is about 0 and the choice is free, so the search starts from s = 0.
            s = denom > 1e-12f ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // When the best t falls off the second segment it is held at that end, and s has to be
            // found again for that fixed point.
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    return ((p1 + d1 * s) - (p2 + d2 * t)).sqrMagnitude();
}

} // namespace

// Separating axes of two boxes: their faces and the cross products of their edges.
bool ColliderGeometry::BoxOverlapsBox(const ColliderGeometry& o) const {
    Vector3 A[3] = {rotation * Vector3::right(), rotation * Vector3::up(), rotation * Vector3::forward()};
    Vector3 B[3] = {o.rotation * Vector3::right(), o.rotation * Vector3::up(), o.rotation * Vector3::forward()};
    Vector3 t = o.position - position;
    float R[3][3], AbsR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // R holds the other box's axes as seen from this one, so later projections need only
            // table look-ups.
            R[i][j] = Vector3::Dot(A[i], B[j]);
            // For parallel edges the cross product is almost zero and both sides of the comparison
            // vanish; the small addition stops rounding from reporting a gap.
            AbsR[i][j] = std::fabs(R[i][j]) + 1e-6f;
        }
    float ta[3] = {Vector3::Dot(t, A[0]), Vector3::Dot(t, A[1]), Vector3::Dot(t, A[2])};
    const Vector3& a = half;
    const Vector3& b = o.half;
    for (int i = 0; i < 3; ++i) {
        // ra and rb are the half widths of the boxes along this axis. Two aligned boxes of half
        // size 1 with centres 2.5 apart are separate, as 2.5 is more than 2; at exactly 2 they
        // touch and this axis shows no gap.
        float ra = a[i], rb = b[0] * AbsR[i][0] + b[1] * AbsR[i][1] + b[2] * AbsR[i][2];
        if (std::fabs(ta[i]) > ra + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = a[0] * AbsR[0][j] + a[1] * AbsR[1][j] + a[2] * AbsR[2][j], rb = b[j];
        if (std::fabs(ta[0] * R[0][j] + ta[1] * R[1][j] + ta[2] * R[2][j]) > ra + rb) return false;
    }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // The axis is A[i] x B[j]. An edge adds nothing along its own cross product, so only
            // the other two edges of each box count.
            int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = a[i1] * AbsR[i2][j] + a[i2] * AbsR[i1][j];
            float rb = b[j1] * AbsR[i][j2] + b[j2] * AbsR[i][j1];
            // The centre offset projected on that axis, written out with the entries of R.
            float d = ta[i2] * R[i1][j] - ta[i1] * R[i2][j];
            if (std::fabs(d) > ra + rb) return false;
        }
    return true;
}

// The distance from a box to a segment is convex along the segment: a
// narrowing search finds its least value.
float ColliderGeometry::SqrDistanceToSegment(const Vector3& a, const Vector3& b) const {
    auto at = [&](float t) {
        Vector3 p = a + (b - a) * t;
        return (ClosestPoint(p) - p).sqrMagnitude();
    };
    float lo = 0, hi = 1;
    // Each round keeps two thirds of the range, so 40 rounds narrow it to about 1e-7 of the
    // segment.
    for (int i = 0; i < 40; ++i) {
        float m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        if (at(m1) <= at(m2)) hi = m2;
        else lo = m1;
    }
    // The search only closes in on an end without having to land on it, so both ends are tested as
    // well.
    return std::min({at(lo), at(0), at(1)});
}

bool ColliderGeometry::Overlaps(const ColliderGeometry& o) const {
    using T = Collider::ShapeType;
    // Spheres go first because ClosestPoint works for every shape, which also settles sphere
    // against sphere.
    if (o.type == T::Sphere) return OverlapsSphere(o.position, o.radius);
    if (type == T::Sphere) return o.OverlapsSphere(position, radius);
    if (type == T::Box && o.type == T::Box) return BoxOverlapsBox(o);
    if (type == T::Capsule && o.type == T::Capsule) {
        Vector3 a0, a1, b0, b1;
        Segment(a0, a1);
        o.Segment(b0, b1);
        // Two capsules overlap when their core segments come within the sum of the radii.
        float r = radius + o.radius;
        return SqrSegmentDistance(a0, a1, b0, b1) <= r * r;
    }
    // Only a box with a capsule is left here, in either order, so the two are sorted before the
    // test.
    const ColliderGeometry& box = type == T::Box ? *this : o;
    const ColliderGeometry& cap = type == T::Box ? o : *this;
    Vector3 c0, c1;
    cap.Segment(c0, c1);
    return box.SqrDistanceToSegment(c0, c1) <= cap.radius * cap.radius;
}

} // namespace furrow
