#pragma once
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace furrow {

// Column-major 4x4 matrix (m[col * 4 + row]), as OpenGL takes it.
struct Matrix4x4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4x4 identity() { return {}; }
    static Matrix4x4 TRS(const Vector3& t, const Quaternion& r, const Vector3& s);
    // Right-handed clip space from our left-handed view space (z forward).
    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
    static Matrix4x4 Orthographic(float left, float right, float bottom, float top, float zNear, float zFar);
    // View matrix of a camera at eye looking along rotation's forward.
    static Matrix4x4 View(const Vector3& eye, const Quaternion& rotation);

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector3 MultiplyPoint(const Vector3& p) const;   // with perspective divide
    Vector3 MultiplyPoint3x4(const Vector3& p) const;
    Vector3 MultiplyVector(const Vector3& v) const;
    Matrix4x4 inverse() const;
    // The largest scale along the matrix's three axes (how much a sphere grows).
    float MaxScale() const;
};

} // namespace furrow
