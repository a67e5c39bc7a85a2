#pragma once
// Plain types shared by the collision world and the collider components.
#include <cstdint>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

// Bit i selects layer i (0..31).
using LayerMask = std::uint32_t;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
inline constexpr int kLayerCount = 32;
constexpr LayerMask LayerBit(int layer) {
    return layer >= 0 && layer < kLayerCount ? (1u << layer) : 0u;
}

// Whether ray casts and overlaps report trigger colliders. Queries ignore them unless asked: a
// detector's wide sphere must not answer a blast or a placement ray meant for bodies.
enum class QueryTriggers : std::uint8_t { Ignore, Collide };

enum class ColliderShape : std::uint8_t { Sphere, Box, Capsule };

// Names one collider of a CollisionWorld; reads as invalid once that collider is destroyed.
struct ColliderHandle {
    std::uint32_t index = 0;  // 0 is never a collider
    std::uint32_t generation = 0;
    constexpr bool IsNull() const { return index == 0; }
    constexpr bool operator==(const ColliderHandle&) const = default;
};

// A collider's shape in its node's local space, as authored.
struct ShapeParams {
    ColliderShape kind = ColliderShape::Sphere;
    Vector3 center;         // local offset from the node
    float radius = 0.5f;    // sphere, capsule
    Vector3 size{1, 1, 1};  // box, full edge lengths
    float height = 2.0f;    // capsule, end to end including both caps
    int direction = 1;      // capsule axis: 0 = x, 1 = y, 2 = z
};

// The node's world transform the collider follows.
struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale{1, 1, 1};  // lossy scale
};

struct RaycastHit {
    Vector3 point;
    Vector3 normal;      // unit, facing the ray
    float distance = 0;  // from the ray's origin along its (normalised) direction
    ColliderHandle collider;
};

// Result of a buffered query: `count` entries were written, `found` matched in all.
struct OverlapResult {
    std::uint32_t count = 0;
    std::uint32_t found = 0;
    constexpr bool Truncated() const { return found > count; }
};

enum class TriggerEventKind : std::uint8_t { Enter, Exit };

struct TriggerEvent {
    TriggerEventKind kind;
    ColliderHandle trigger;
    ColliderHandle other;
};

}  // namespace engine
