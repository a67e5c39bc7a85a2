#include "game/gameplay/entities/factories/ObstacleFactory.h"

#include "game/gameplay/entities/factories/EntityInstantiation.h"
#include "game/gameplay/level/Level.h"
#include "game/gameplay/obstacles/Obstacle.h"

namespace Gameplay::Entities {

ObstacleFactory::ObstacleFactory(engine::di::Container& instantiator, const ObstacleLinksMap& links,
                                 Gameplay::Level* level)
    : _templateMap(links.TemplateMap()), _instantiator(instantiator), _level(level) {
    LoadEntityTemplates(_templateMap);
}

Obstacle& ObstacleFactory::Create(ObstacleType type, engine::Vector3 position,
                                  const GameBalanceConfig& gameBalance) {
    Obstacle& obstacle = InstantiateEntity<Obstacle>(_instantiator, _templateMap, type, "templateMap",
                                                     "Obstacle", {.owner = LevelOwner(_level.Get())},
                                                     position, engine::Quaternion::Identity());
    obstacle.Initialize(type, gameBalance);
    return obstacle;
}

}  // namespace Gameplay::Entities
