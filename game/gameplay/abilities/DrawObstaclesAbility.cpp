#include "game/gameplay/abilities/DrawObstaclesAbility.h"

#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/runtime/Node.h"
#include "game/gameplay/obstacles/Obstacle.h"

namespace Gameplay::Abilities {

namespace {

// A rotation about the vertical only whose right axis points along `direction` (flattened).
// A direction with no horizontal part leaves the node as it is.
void TurnRightAxisTowards(engine::Node& node, engine::Vector3 direction) {
    const engine::Vector3 flat{direction.x, 0, direction.z};
    if (flat.SqrMagnitude() < 1e-10f) return;
    const engine::Vector3 forward = engine::Vector3::Cross(flat.Normalized(), engine::Vector3::Up());
    node.SetRotation(engine::Quaternion::LookRotation(forward, engine::Vector3::Up()));
}

}  // namespace

void DrawObstaclesAbility::OnPlaced() {
    // Obstacles destroyed mid-stroke drop out of the chain; the living ones still face each other.
    engine::Node* previous = nullptr;
    engine::Node* beforePrevious = nullptr;
    for (const auto& ref : _current) {
        Entities::Obstacle* obstacle = ref.Get();
        if (!obstacle) continue;
        engine::Node& node = obstacle->GetNode();
        if (previous) TurnRightAxisTowards(*previous, node.Position() - previous->Position());
        beforePrevious = previous;
        previous = &node;
    }
    if (previous && beforePrevious)
        TurnRightAxisTowards(*previous, previous->Position() - beforePrevious->Position());
}

void DrawObstaclesAbility::EndDrawing(engine::Vector3) {
    engine::Log::Message("Drawed {0} obstacles.", _current.size());
    EndStroke();
}

}  // namespace Gameplay::Abilities
