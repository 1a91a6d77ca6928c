/*
 * Builds the transforms that place objects and project the view, and applies them to points and
 * directions. Vectors are columns, so in A * B the right-hand matrix acts first. TRS makes the
 * placement matrix, and View is the inverse of such a placement. The Multiply functions differ in
 * how much of the matrix they use: all of it with the divide, the upper three rows, or just the
 * 3x3 part.
 */
#include "platform/math/Matrix4x4.h"
#include "platform/math/Mathf.h"
#include <algorithm>
#include <cmath>

namespace furrow {

Matrix4x4 Matrix4x4::TRS(const Vector3& t, const Quaternion& r, const Vector3& s) {
    Matrix4x4 M;
    // Each column is where a scaled unit axis lands after the rotation, which equals translation *
    // rotation * scale without two matrix products.
    Vector3 cx = r * Vector3{s.x, 0, 0}, cy = r * Vector3{0, s.y, 0}, cz = r * Vector3{0, 0, s.z};
    M.m[0] = cx.x; M.m[1] = cx.y; M.m[2] = cx.z; M.m[3] = 0;
    M.m[4] = cy.x; M.m[5] = cy.y; M.m[6] = cy.z; M.m[7] = 0;
    M.m[8] = cz.x; M.m[9] = cz.y; M.m[10] = cz.z; M.m[11] = 0;
    M.m[12] = t.x; M.m[13] = t.y; M.m[14] = t.z; M.m[15] = 1;
    return M;
}

// Needs a nonzero aspect, n different from f, and a field of view strictly between 0 and 180
// degrees. A field of 90 degrees gives c = 1. After the divide, depth runs from -1 at z = n to 1
// at z = f.
Matrix4x4 Matrix4x4::Perspective(float fovY, float aspect, float n, float f) {
    Matrix4x4 M;
    float c = 1.0f / std::tan(fovY * Mathf::Deg2Rad * 0.5f);
    // A new matrix starts as identity; without this the 1 at (3, 3) would stay and be added to w.
    for (float& v : M.m) v = 0;
    M.at(0, 0) = c / aspect;
    M.at(1, 1) = c;
    // View space looks along +z; clip space wants -z, so z is flipped here.
    M.at(2, 2) = (f + n) / (f - n);
    M.at(2, 3) = -2.0f * f * n / (f - n);
    // Puts view-space z into w, so the later divide by w shrinks distant things.
    M.at(3, 2) = 1.0f;
    return M;
}

// Maps the box to -1..1 on each axis; opposite sides must differ. With l = 0 and r = 800, x = 800
// gives 2 - 1 = 1 and x = 0 gives -1. The cells not set here keep their identity values, so w
// stays 1 and nothing shrinks with distance.
Matrix4x4 Matrix4x4::Orthographic(float l, float r, float b, float t, float n, float f) {
    Matrix4x4 M;
    M.at(0, 0) = 2 / (r - l); M.at(0, 3) = -(r + l) / (r - l);
    M.at(1, 1) = 2 / (t - b); M.at(1, 3) = -(t + b) / (t - b);
    M.at(2, 2) = 2 / (f - n); M.at(2, 3) = -(f + n) / (f - n);
    return M;
}

Matrix4x4 Matrix4x4::View(const Vector3& eye, const Quaternion& rotation) {
    // The camera's placement takes camera space to world space; its inverse goes the other way.
    // Unit scale keeps distances unchanged.
    return TRS(eye, rotation, Vector3::one()).inverse();
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    // Gathers into a separate matrix, since either operand may also be the target of the
    // assignment, as in M = M * N.
    Matrix4x4 R;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(r, k) * o.at(k, c);
            R.at(r, c) = s;
        }
    return R;
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
    float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
    float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
    float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
    // With a Perspective matrix w is the view-space z, so w = 0 means a point in the eye's plane,
    // which comes back undivided. Points behind the eye have negative w and come out mirrored, so
    // callers must tell them apart beforehand.
    return w != 0 ? Vector3{x / w, y / w, z / w} : Vector3{x, y, z};
}

// Ignores the bottom row, so it matches MultiplyPoint for matrices whose bottom row is 0, 0, 0, 1,
// such as those from TRS, but not for a Perspective one.
Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

// Leaves out the translation column, as a direction has no place. Scale still applies, so a unit
// vector may not stay unit length.
Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z,
            at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

float Matrix4x4::MaxScale() const {
    float best = 0;
    for (int c = 0; c < 3; ++c) {
        // Compares squared column lengths and takes one root at the end. Signs are lost: scales of
        // 1, -3 and 2 give 3.
        float s = at(0, c) * at(0, c) + at(1, c) * at(1, c) + at(2, c) * at(2, c);
        best = std::max(best, s);
    }
    return std::sqrt(best);
}

Matrix4x4 Matrix4x4::inverse() const {
    const float* a = m;
    float inv[16];
    // Each entry is a signed 3x3 minor, already transposed; dividing them all by the determinant
    // gives the inverse. This works for projections too, not just for placements.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Row 0 of the unscaled inverse times column 0 of the source is the determinant, so the minors
    // are reused.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Matrix4x4 R;
    // A matrix that cannot be inverted yields identity, with no sign of failure to the caller.
    // Very small scales land here too: a uniform 1e-7 has a determinant of about 1e-21.
    if (std::fabs(det) < 1e-20f) return R;
    det = 1.0f / det;
    for (int i = 0; i < 16; ++i) R.m[i] = inv[i] * det;
    return R;
}

} // namespace furrow
