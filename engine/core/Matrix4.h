#pragma once
// 4x4 float matrix, column-major (m[column * 4 + row]) so Data() uploads to GL unchanged.
// Points are column vectors: M * p, and (A * B) * p == A * (B * p).
//
// Two conventions meet here:
//   - the world (and node transforms) is y-up, +z forward, +x right, the same as Quaternion;
//   - view space follows GL: +x right, +y up, the camera looks down -z, so a view matrix mirrors z
//     and Perspective is the usual GL projection (clip z in [-w, w]).
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

// Homogeneous point for the few places that need w (clip space).
struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr bool operator==(const Vector4&) const = default;
};

struct Matrix4 {
    float m[16] = {};  // zero matrix by default; use Identity() for a neutral transform

    static constexpr Matrix4 Identity() {
        Matrix4 r;
        r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1;
        return r;
    }
    static Matrix4 Translate(Vector3 t);
    static Matrix4 Rotate(Quaternion q);
    static Matrix4 Scale(Vector3 s);
    // Translation * rotation * scale: the local-to-parent matrix of a node.
    static Matrix4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    // World-to-view matrix of an eye at `eye` looking at `target`: the world's right of that gaze
    // maps to view +x, `up` towards +y. Returns the identity when eye and target coincide.
    static Matrix4 LookAt(Vector3 eye, Vector3 target, Vector3 up = Vector3::Up());
    // GL perspective projection; `fovY` is the vertical field of view in degrees.
    static Matrix4 Perspective(float fovY, float aspect, float nearClip, float farClip);

    constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }
    constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }
    const float* Data() const { return m; }

    Matrix4 operator*(const Matrix4& o) const;
    Vector4 operator*(Vector4 v) const;

    // Full transform with the perspective divide (w == 0 leaves x, y, z undivided).
    Vector3 MultiplyPoint(Vector3 p) const;
    // Affine transform (ignores the bottom row): cheaper, right for TRS matrices.
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    // Direction: rotation and scale only, no translation.
    Vector3 MultiplyVector(Vector3 v) const;

    Matrix4 Transposed() const;
    float Determinant() const;
    // General inverse. A singular matrix (|det| tiny) yields the zero matrix and false from TryInverse.
    bool TryInverse(Matrix4& out) const;
    Matrix4 Inverse() const;

    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
    constexpr bool operator==(const Matrix4&) const = default;
};

}  // namespace engine
