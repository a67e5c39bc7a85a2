/*
 * Forwards every placement call to the node that SpawnNode() returns at that moment, so an
 * implementer supplies the node and inherits all four setters.
 */
#include "game/gameplay/entities/ISpawnable.h"

#include "engine/runtime/Node.h"

namespace Gameplay::Entities {

void NodeSpawnable::SetPosition(engine::Vector3 position) {
    SpawnNode().SetPosition(position);
}

void NodeSpawnable::SetRotation(engine::Quaternion rotation) {
    SpawnNode().SetRotation(rotation);
}

void NodeSpawnable::SetRotation(engine::Vector3 eulerDegrees) {
    // Angles become a quaternion here, so both rotation overloads end in the same node call.
    SpawnNode().SetRotation(engine::Quaternion::Euler(eulerDegrees));
}

void NodeSpawnable::SetPositionAndRotation(engine::Vector3 position, engine::Quaternion rotation) {
    SpawnNode().SetPositionAndRotation(position, rotation);
}

}  // namespace Gameplay::Entities
