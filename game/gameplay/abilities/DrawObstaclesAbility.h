#pragma once
// Draws obstacles of one kind along the stroke. With two or more in a stroke each panel is turned
// about the vertical so its right side points at the next one, and the last one continues the line
// from the one before it: a fence drawn along a curve follows the curve.
#include "game/gameplay/abilities/DrawObjectsAbility.h"
#include "game/gameplay/entities/factories/IObstacleFactory.h"
#include "game/gameplay/obstacles/ObstacleType.h"

namespace Gameplay::Entities {
class Obstacle;
}

namespace Gameplay::Abilities {

class DrawObstaclesAbility final
    : public DrawObjectsAbility<Entities::Obstacle, Entities::ObstacleType, Entities::IObstacleFactory> {
public:
    using DrawObjectsAbility::DrawObjectsAbility;
    // Logs "Drawed {0} obstacles." and forgets the stroke.
    void EndDrawing(engine::Vector3 point) override;

private:
    void OnPlaced() override;
};

}  // namespace Gameplay::Abilities
