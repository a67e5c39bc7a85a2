/*
 * Turns a pose, a lens and a pixel rectangle into GL matrices, and converts between world and
 * screen points. Camera space has +z forward here; only ViewMatrix() flips it for GL. The point
 * conversions use TanHalfFov() and Aspect() instead of the matrices, so both routes must keep the
 * same field of view clamp and aspect, or picking would drift from the picture.
 */
#include "engine/render/CameraProjection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
// Lens values outside these make the math meaningless; content validation keeps them inside, this
// keeps a bad value set from code from producing NaNs.
constexpr float kMinFov = 0.01f, kMaxFov = 179.0f;
constexpr float kMinDepth = 1e-6f;
}  // namespace

float CameraProjection::Aspect() const {
    return pixelRect.width > 0 && pixelRect.height > 0 ? pixelRect.width / pixelRect.height : 1.0f;
}

float CameraProjection::TanHalfFov() const {
    const float fov = std::clamp(fieldOfView, kMinFov, kMaxFov);
    // Dividing by 360 halves the angle and converts it to radians in one step: 90 degrees gives
    // tan(pi / 4) = 1.
    return std::tan(fov * std::numbers::pi_v<float> / 360.0f);
}

Matrix4 CameraProjection::ViewMatrix() const {
    // Inverse of the camera's rigid pose, then z mirrored into GL's -z forward.
    const Quaternion inv = rotation.Inverse();
    Matrix4 view = Matrix4::Rotate(inv) * Matrix4::Translate(-position);
    // Negating the third row flips only the resulting z: a point 5 units ahead ends at -5.
    for (int c = 0; c < 4; ++c) view(2, c) = -view(2, c);
    return view;
}

Matrix4 CameraProjection::ProjectionMatrix() const {
    const float nearPlane = std::max(nearClip, kMinDepth);
    // Keeps the far plane at least 0.1% beyond the near one, so the depth range cannot be zero.
    const float farPlane = std::max(farClip, nearPlane * 1.001f);
    return Matrix4::Perspective(std::clamp(fieldOfView, kMinFov, kMaxFov), Aspect(), nearPlane, farPlane);
}

Vector3 CameraProjection::WorldToScreenPoint(Vector3 world) const {
    const Vector3 local = rotation.Inverse() * (world - position);
    const float depth = local.z;
    const float w = std::fabs(depth) < kMinDepth ? std::copysign(kMinDepth, depth) : depth;
    const float t = TanHalfFov();
    // With a 90 degree lens and aspect 1, local (2, 0, 4) gives 0.5, which lands three quarters
    // across the rectangle.
    const float ndcX = local.x / (w * t * Aspect());
    const float ndcY = local.y / (w * t);
    return {pixelRect.x + (ndcX * 0.5f + 0.5f) * pixelRect.width,
            pixelRect.y + (ndcY * 0.5f + 0.5f) * pixelRect.height, depth};
}

Vector3 CameraProjection::LocalDirection(Vector2 screen) const {
    const float w = pixelRect.width > 0 ? pixelRect.width : 1.0f;
    const float h = pixelRect.height > 0 ? pixelRect.height : 1.0f;
    const float ndcX = (screen.x - pixelRect.x) / w * 2 - 1;
    const float ndcY = (screen.y - pixelRect.y) / h * 2 - 1;
    const float t = TanHalfFov();
    // Left unnormalised with z = 1, so that scaling by a depth gives a point at that depth rather
    // than at that distance.
    return {ndcX * t * Aspect(), ndcY * t, 1};
}

Vector3 CameraProjection::ScreenToWorldPoint(Vector3 screen) const {
    return position + rotation * (LocalDirection({screen.x, screen.y}) * screen.z);
}

Ray CameraProjection::ScreenPointToRay(Vector2 screen) const {
    const Vector3 local = LocalDirection(screen);
    // The origin scales the unnormalised direction, which puts it on the near plane; only the
    // ray's direction is normalised.
    return {position + rotation * (local * std::max(nearClip, 0.0f)), (rotation * local).Normalized()};
}

}  // namespace engine
