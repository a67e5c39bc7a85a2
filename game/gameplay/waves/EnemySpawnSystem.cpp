#include "game/gameplay/waves/EnemySpawnSystem.h"

#include "engine/core/Random.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/runtime/Node.h"
#include "game/gameplay/entities/Enemy.h"
#include "game/gameplay/entities/Movement.h"
#include "game/gameplay/entities/factories/IEnemyFactory.h"
#include "game/gameplay/waves/EnemySpawnPoint.h"

namespace Gameplay {

EnemySpawnSystem::EnemySpawnSystem(Entities::IEnemyFactory& enemyFactory,
                                   const GameBalanceConfig& gameBalance)
    : _enemyFactory(enemyFactory), _gameBalance(gameBalance) {}

Entities::Enemy& EnemySpawnSystem::Spawn(Entities::AgentType type, EnemySpawnPoint& spawnPoint) {
    engine::Node& point = spawnPoint.GetNode();
    Entities::Enemy& enemy = _enemyFactory.Create(type, point, _gameBalance);
    const engine::Vector2 c = engine::Random::Global().InsideUnitCircle();
    const engine::Vector3 spawn = point.Position();
    const engine::Vector3 at{spawn.x + c.x, spawn.y, spawn.z + c.y};
    engine::Node& node = enemy.GetNode();
    node.SetPositionAndRotation(at, point.Rotation());
    // The agent follows its node; a warp also moves its place in the crowd at once.
    if (auto* agent = enemy.Movement() ? enemy.Movement()->NavMeshAgent() : nullptr) agent->Warp(at);
    return enemy;
}

}  // namespace Gameplay
