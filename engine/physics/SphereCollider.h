#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
public:
    SphereCollider() : Collider(ColliderShape::Sphere) {}
    // Local radius; negative values are refused with a warning.
    float Radius() const { return params_.radius; }
    void SetRadius(float radius);
    // Radius in world units: the local radius times the node's largest absolute lossy-scale axis.
    float WorldRadius() const;
    Vector3 WorldCenter() const;
};

}  // namespace engine
