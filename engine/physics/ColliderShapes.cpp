// Setters of the three collider shapes. Refused values are logged: a negative size is a content or
// code fault that should show, not a shape turned inside out.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/runtime/Node.h"

namespace engine {

namespace {
// Zero passes; NaN and infinity are refused along with negatives.
bool ValidLength(float v, const char* what) {
    if (std::isfinite(v) && v >= 0) return true;
    Log::Warning("Collider {} must be a finite non-negative number, got {}; kept the old value", what, v);
    return false;
}
}  // namespace

void SphereCollider::SetRadius(float radius) {
    if (!ValidLength(radius, "radius")) return;
    params_.radius = radius;
    ShapeChanged();
}

float SphereCollider::WorldRadius() const {
    // The largest axis scale wins, taken by magnitude so mirroring cannot make it negative: radius
    // 0.5 at scale (1, -3, 2) gives 1.5.
    Vector3 s = GetNode().LossyScale();
    return params_.radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

Vector3 SphereCollider::WorldCenter() const {
    // Read from the node at the call, so unlike the bounds it does not wait for a sync.
    return GetNode().TransformPoint(params_.center);
}

void BoxCollider::SetSize(Vector3 size) {
    // One bad edge refuses the whole size; the checks stop there, so a single warning is logged.
    if (!ValidLength(size.x, "size") || !ValidLength(size.y, "size") || !ValidLength(size.z, "size")) return;
    params_.size = size;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    if (!ValidLength(radius, "radius")) return;
    params_.radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (!ValidLength(height, "height")) return;
    // Stored even when below twice the radius, so height and radius can be set in either order.
    params_.height = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    if (direction < 0 || direction > 2) {
        Log::Warning("Capsule direction must be 0, 1 or 2, got {}; kept the old value", direction);
        return;
    }
    params_.direction = direction;
    ShapeChanged();
}

}  // namespace engine
