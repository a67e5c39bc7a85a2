#pragma once
// Makes enemies of a kind under a spawn point (the enemy spawner).
#include "engine/core/Vector3.h"
#include "game/gameplay/entities/AgentType.h"
namespace engine {
class Node;
}
namespace Gameplay::Entities {
class Enemy;
}

class GameBalanceConfig;

namespace Gameplay::Entities {

class IEnemyFactory {
public:
    virtual ~IEnemyFactory() = default;
    // A new, initialised enemy as a child of `parent`, at its template's own local placement. A kind
    // with no enemy brain (Spear, BerserkA) is the argument-out-of-range error of the enemy's
    // initialisation, raised before anything is built; a kind without a template is key-not-found.
    virtual Enemy& Create(AgentType type, engine::Node& parent, const GameBalanceConfig& gameBalance) = 0;
    // Builds `count` enemies of `type` ahead of their Create, waiting inactive under `holder`, so a
    // spawn during the fight only wakes one. A kind Create would refuse is left to Create.
    virtual void Reserve(AgentType type, int count, engine::Node& holder) = 0;
};

}  // namespace Gameplay::Entities
