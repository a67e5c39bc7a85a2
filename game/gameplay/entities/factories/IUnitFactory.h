#pragma once
// Makes friendly units of a kind at a point of the battlefield (drawing abilities).
#include "engine/core/Vector3.h"
#include "game/gameplay/entities/AgentType.h"
namespace Gameplay::Entities {
class Unit;
}

class GameBalanceConfig;

namespace Gameplay::Entities {

class IUnitFactory {
public:
    virtual ~IUnitFactory() = default;
    // A new, initialised unit at `position` (world space, no rotation, no parent). A kind without a
    // template is a key-not-found error and nothing is created.
    virtual Unit& Create(AgentType type, engine::Vector3 position, const GameBalanceConfig& gameBalance) = 0;
};

}  // namespace Gameplay::Entities
