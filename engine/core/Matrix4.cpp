/*
 * Builds and applies 4x4 transforms for column vectors: the translation sits in m[12] to m[14],
 * and in a product the right-hand matrix acts first. The builders make model, view and projection
 * matrices, and the Multiply methods differ in how much of the matrix they use. Determinant and
 * TryInverse share one adjugate routine, and Inverse wraps TryInverse. Nothing here keeps state
 * between calls.
 */
#include "engine/core/Matrix4.h"

#include <cmath>
#include <numbers>

namespace engine {

Matrix4 Matrix4::Translate(Vector3 t) {
    Matrix4 r = Identity();
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

// Expects a unit quaternion; other lengths bring in scale and skew. For a quarter turn about z, z
// and w are both about 0.707, so r(0, 0) = 1 - 2 * 0.5 = 0 and r(1, 0) = 2 * 0.5 = 1: the x axis
// turns onto y.
Matrix4 Matrix4::Rotate(Quaternion q) {
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    Matrix4 r = Identity();
    r(0, 0) = 1 - 2 * (y * y + z * z);
    r(0, 1) = 2 * (x * y - z * w);
    r(0, 2) = 2 * (x * z + y * w);
    r(1, 0) = 2 * (x * y + z * w);
    r(1, 1) = 1 - 2 * (x * x + z * z);
    r(1, 2) = 2 * (y * z - x * w);
    r(2, 0) = 2 * (x * z - y * w);
    r(2, 1) = 2 * (y * z + x * w);
    r(2, 2) = 1 - 2 * (x * x + y * y);
    return r;
}

Matrix4 Matrix4::Scale(Vector3 s) {
    Matrix4 r = Identity();
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

// Equals Translate * Rotate * Scale: a point is scaled along its own axes, then rotated, then
// moved. Scaling columns rather than rows is what puts the scale before the rotation.
Matrix4 Matrix4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    // Rotation columns scaled per axis, then the translation column: no full multiply needed.
    Matrix4 r = Rotate(rotation);
    for (int row = 0; row < 3; ++row) {
        r(row, 0) *= scale.x;
        r(row, 1) *= scale.y;
        r(row, 2) *= scale.z;
    }
    r.m[12] = position.x;
    r.m[13] = position.y;
    r.m[14] = position.z;
    return r;
}

// Builds the world-to-view matrix from the rows s, u and -f. With the eye at (0, 0, -10) looking
// at the origin and up along +y, f is (0, 0, 1), s is (1, 0, 0) and u is (0, 1, 0), so the origin
// lands at z = -10, in front of the camera. The flipped z makes the determinant -1, which reverses
// triangle winding.
Matrix4 Matrix4::LookAt(Vector3 eye, Vector3 target, Vector3 up) {
    Vector3 f = (target - eye).Normalized();
    // A zero direction leaves no view axis to build from.
    if (f.SqrMagnitude() == 0) return Identity();
    // Our world has +x right of +z forward (as Quaternion::LookRotation), so the side vector is
    // up x forward; view space then flips z to GL's -z forward.
    Vector3 s = Vector3::Cross(up, f).Normalized();
    // The fallback axis must not be parallel to f: Forward serves until f comes close to the z
    // axis, then Right takes over.
    if (s.SqrMagnitude() == 0) {
        // Looking straight along `up`: any perpendicular side vector keeps the matrix valid.
        s = Vector3::Cross(std::fabs(f.z) < 0.9f ? Vector3::Forward() : Vector3::Right(), f).Normalized();
    }
    // Already of unit length, since f and s are perpendicular unit vectors.
    Vector3 u = Vector3::Cross(f, s);
    Matrix4 r = Identity();
    r(0, 0) = s.x;
    r(0, 1) = s.y;
    r(0, 2) = s.z;
    r(1, 0) = u.x;
    r(1, 1) = u.y;
    r(1, 2) = u.z;
    r(2, 0) = -f.x;
    r(2, 1) = -f.y;
    r(2, 2) = -f.z;
    // The last column moves the eye to the origin; the z term is positive because its row holds
    // -f.
    r(0, 3) = -Vector3::Dot(s, eye);
    r(1, 3) = -Vector3::Dot(u, eye);
    r(2, 3) = Vector3::Dot(f, eye);
    return r;
}

// fovY is the full vertical angle in degrees, so dividing by 360 gives the half angle in radians;
// 90 degrees gives f = 1. Depth runs from -1 at the near plane to 1 at the far one: with clips 1
// and 3 the z row is -2 and -3, so z = -3 gives 3, divided by w = 3. The aspect must not be zero
// and the clips must differ, as both are divided by.
Matrix4 Matrix4::Perspective(float fovY, float aspect, float nearClip, float farClip) {
    const float f = 1.0f / std::tan(fovY * std::numbers::pi_v<float> / 360.0f);
    Matrix4 r;
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    r(2, 2) = (farClip + nearClip) / (nearClip - farClip);
    r(2, 3) = 2 * farClip * nearClip / (nearClip - farClip);
    r(3, 2) = -1;
    return r;
}

Matrix4 Matrix4::operator*(const Matrix4& o) const {
    // Filled apart from both operands, so assigning the product back to one of them works.
    Matrix4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += (*this)(row, k) * o(k, c);
            r(row, c) = sum;
        }
    return r;
}

Vector4 Matrix4::operator*(Vector4 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
            m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
            m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

// Full transform with perspective divide, needed for projection matrices.
Vector3 Matrix4::MultiplyPoint(Vector3 p) const {
    Vector4 r = *this * Vector4{p.x, p.y, p.z, 1};
    // With w at zero there is no finite point, so the undivided values are returned.
    if (r.w == 0) return {r.x, r.y, r.z};
    return {r.x / r.w, r.y / r.w, r.z / r.w};
}

// Ignores the bottom row and skips the divide, so it matches MultiplyPoint only when that row is
// (0, 0, 0, 1), as in TRS and LookAt results.
Vector3 Matrix4::MultiplyPoint3x4(Vector3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// For directions and offsets: translation is left out, but scale still changes the length.
Vector3 Matrix4::MultiplyVector(Vector3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Matrix4 Matrix4::Transposed() const {
    Matrix4 r;
    for (int row = 0; row < 4; ++row)
        for (int c = 0; c < 4; ++c) r(row, c) = (*this)(c, row);
    return r;
}

namespace {

// Cofactor expansion of the whole 4x4 at once (the classic adjugate layout); `inv` receives the
// adjugate, the return value is the determinant.
float Adjugate(const float* a, float* inv) {
    // inv is written while a is still being read, so the two arrays must not overlap.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands along a[0] to a[3], whose cofactors were just stored in inv[0], inv[4], inv[8] and
    // inv[12].
    return a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
}

}  // namespace

float Matrix4::Determinant() const {
    float adj[16];
    return Adjugate(m, adj);
}

// Divides the adjugate by the determinant. The adjugate goes to a local array first, so out may be
// this same matrix. On failure out is overwritten with a default-constructed matrix.
bool Matrix4::TryInverse(Matrix4& out) const {
    float adj[16];
    const float det = Adjugate(m, adj);
    // Relative test: a tiny but well-conditioned matrix (a far-zoomed scale) still inverts.
    float scale = 0;
    // fmax passes over NaN, so a NaN element is caught through det instead.
    for (float v : m) scale = std::fmax(scale, std::fabs(v));
    if (!std::isfinite(det) || scale == 0 || std::fabs(det) <= 1e-12f * scale * scale * scale * scale) {
        out = Matrix4();
        return false;
    }
    const float invDet = 1.0f / det;
    for (int i = 0; i < 16; ++i) out.m[i] = adj[i] * invDet;
    return true;
}

// Drops the success flag: a matrix that cannot be inverted yields a default-constructed one, so
// callers that must tell the difference use TryInverse.
Matrix4 Matrix4::Inverse() const {
    Matrix4 r;
    TryInverse(r);
    return r;
}

}  // namespace engine
