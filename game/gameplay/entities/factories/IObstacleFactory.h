#pragma once
// Makes obstacles of a kind at a point of the battlefield (drawing abilities).
#include "engine/core/Vector3.h"
#include "game/gameplay/obstacles/ObstacleType.h"
namespace Gameplay::Entities {
class Obstacle;
}

class GameBalanceConfig;

namespace Gameplay::Entities {

class IObstacleFactory {
public:
    virtual ~IObstacleFactory() = default;
    // A new, initialised obstacle at `position` (world space, no rotation, no parent). A kind without
    // a template is a key-not-found error and nothing is created.
    virtual Obstacle& Create(ObstacleType type, engine::Vector3 position,
                             const GameBalanceConfig& gameBalance) = 0;
};

}  // namespace Gameplay::Entities
