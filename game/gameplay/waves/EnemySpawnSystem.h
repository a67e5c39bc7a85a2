#pragma once
// Makes one enemy of a kind at a spawn point: built under the point's node by the enemy factory,
// then moved to a random spot within one unit of the point on its horizontal plane, facing the
// point's way. One per level.
#include <vector>

#include "game/gameplay/entities/AgentType.h"

class GameBalanceConfig;
namespace engine {
class Node;
}
namespace Gameplay::Entities {
class Enemy;
class IEnemyFactory;
}  // namespace Gameplay::Entities

namespace Gameplay {

class EnemySpawnPoint;
class EnemyWave;

class EnemySpawnSystem {
public:
    using Inject = EnemySpawnSystem(Entities::IEnemyFactory&, const GameBalanceConfig&);
    EnemySpawnSystem(Entities::IEnemyFactory& enemyFactory, const GameBalanceConfig& gameBalance);

    // The factory's errors (a kind with no enemy template or brain) propagate; nothing is left built.
    Entities::Enemy& Spawn(Entities::AgentType type, EnemySpawnPoint& spawnPoint);
    // Has the factory build, under `holder`, every enemy these waves will spawn, so the spawns in
    // the fight only wake them.
    void Reserve(const std::vector<EnemyWave>& waves, engine::Node& holder);

private:
    Entities::IEnemyFactory& _enemyFactory;
    const GameBalanceConfig& _gameBalance;
};

}  // namespace Gameplay
