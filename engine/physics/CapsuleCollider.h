#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
public:
    CapsuleCollider() : Collider(ColliderShape::Capsule) {}
    float Radius() const { return params_.radius; }
    void SetRadius(float radius);
    // End to end, caps included; shorter than twice the radius makes a sphere.
    float Height() const { return params_.height; }
    void SetHeight(float height);
    // Local axis: 0 = x, 1 = y, 2 = z.
    int Direction() const { return params_.direction; }
    void SetDirection(int direction);
};

}  // namespace engine
