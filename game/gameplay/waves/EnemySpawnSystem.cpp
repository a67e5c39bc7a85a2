/*
 * Turns the waves' unit kinds into enemies standing on the field. Reserve totals the picks per
 * kind over the whole wave list and passes each total to the factory once; Spawn later asks the
 * same factory for a single enemy and moves it near the spawn point. Both references come from the
 * constructor and must outlive this object.
 */
#include "game/gameplay/waves/EnemySpawnSystem.h"

#include <algorithm>
#include <map>

#include "engine/core/Random.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/runtime/Node.h"
#include "game/gameplay/entities/Enemy.h"
#include "game/gameplay/entities/Movement.h"
#include "game/gameplay/entities/factories/IEnemyFactory.h"
#include "game/gameplay/waves/EnemySpawnPoint.h"
#include "game/gameplay/waves/EnemyWave.h"

namespace Gameplay {

EnemySpawnSystem::EnemySpawnSystem(Entities::IEnemyFactory& enemyFactory,
                                   const GameBalanceConfig& gameBalance)
    : _enemyFactory(enemyFactory), _gameBalance(gameBalance) {}

Entities::Enemy& EnemySpawnSystem::Spawn(Entities::AgentType type, EnemySpawnPoint& spawnPoint) {
    engine::Node& point = spawnPoint.GetNode();
    Entities::Enemy& enemy = _enemyFactory.Create(type, point, _gameBalance);
    const engine::Vector2 c = engine::Random::Global().InsideUnitCircle();
    const engine::Vector3 spawn = point.Position();
    // The circle's second coordinate goes to z, so the height stays the point's: a point at (10,
    // 0, 5) with c = (0.6, -0.3) gives (10.6, 0, 4.7).
    const engine::Vector3 at{spawn.x + c.x, spawn.y, spawn.z + c.y};
    engine::Node& node = enemy.GetNode();
    node.SetPositionAndRotation(at, point.Rotation());
    // The agent follows its node; a warp also moves its place in the crowd at once.
    if (auto* agent = enemy.Movement() ? enemy.Movement()->NavMeshAgent() : nullptr) agent->Warp(at);
    return enemy;
}

void EnemySpawnSystem::Reserve(const std::vector<EnemyWave>& waves, engine::Node& holder) {
    std::map<Entities::AgentType, int> counts;
    for (const EnemyWave& wave : waves) {
        if (!wave.SpawnPoint()) continue;  // such a wave spawns nothing
        if (wave.OnlyOne()) {
            // Waves add up: 3 and 5 of one kind reserve 8. A negative count adds 0 instead of
            // eating into another wave's share.
            counts[wave.UnitPicking().AgentType()] += std::max(wave.UnitPicking().Count(), 0);
        } else {
            for (const UnitPicking& picking : wave.UnitPickings())
                counts[picking.AgentType()] += std::max(picking.Count(), 0);
        }
    }
    for (const auto& [type, count] : counts) _enemyFactory.Reserve(type, count, holder);
}

}  // namespace Gameplay
