#include "game/gameplay/entities/factories/EnemyFactory.h"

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
                                            {.parent = &parent}, engine::Vector3::Zero(),
                                            engine::Quaternion::Identity());
    enemy.Initialize(type, gameBalance);
    return enemy;
}

}  // namespace Gameplay::Entities
