#pragma once
// Registers the collider components for content JSON, e.g.
//   {"type": "SphereCollider", "center": [0, 1, 0], "radius": 6, "isTrigger": true}
//   {"type": "BoxCollider", "size": [2, 1, 0.2]}
//   {"type": "CapsuleCollider", "radius": 0.5, "height": 2, "direction": 1}
// Every field is optional (defaults: centre 0, radius 0.5, size 1, height 2, direction 1, not a
// trigger); negative sizes and unknown directions fail the load naming the file and JSON path.
namespace engine {

void RegisterPhysicsComponents();

}  // namespace engine
