#include "game/gameplay/entities/factories/EnemyFactory.h"

#include "engine/core/Errors.h"
#include "game/gameplay/entities/Enemy.h"
#include "game/gameplay/entities/brains/AgentBrainTable.h"
#include "game/gameplay/entities/factories/EntityInstantiation.h"

namespace Gameplay::Entities {

EnemyFactory::EnemyFactory(engine::di::Container& instantiator, const EntityLinksMap& links)
    : _templateMap(links.EnemyTemplateMap()), _instantiator(instantiator) {
    LoadEntityTemplates(_templateMap);
}

Enemy& EnemyFactory::Create(AgentType type, engine::Node& parent, const GameBalanceConfig& gameBalance) {
    // A kind the enemies cannot field fails the way the enemy's initialisation would, but before a
    // body is built, so no half-made enemy is left standing in the scene.
    AgentBrainTable::ForEnemy(type);
    Enemy& enemy = InstantiateEntity<Enemy>(_instantiator, _templateMap, type, "_enemyTemplateMap", "Enemy",
                                            {.parent = &parent, .stock = &stock_}, engine::Vector3::Zero(),
                                            engine::Quaternion::Identity());
    enemy.Initialize(type, gameBalance);
    return enemy;
}

void EnemyFactory::Reserve(AgentType type, int count, engine::Node& holder) {
    // Nothing is built for a kind Create refuses: the refusal stays where it was, at the spawn.
    if (!_templateMap.contains(type)) return;
    try {
        AgentBrainTable::ForEnemy(type);
    } catch (const engine::ArgumentOutOfRangeError&) {
        return;
    }
    stock_.Add(_templateMap.at(type), count, holder);
}

int EnemyFactory::Reserved(AgentType type) const {
    return StockedCount(stock_, _templateMap, type);
}

}  // namespace Gameplay::Entities
