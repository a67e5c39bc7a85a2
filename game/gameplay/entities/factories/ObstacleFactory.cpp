/*
 * Creates obstacles from their templates and keeps a stock of them built ahead. Create takes from
 * the same stock_ that Stock sets targets for, so a stocked obstacle and a fresh one go through
 * the same Initialize.
 */
#include "game/gameplay/entities/factories/ObstacleFactory.h"

#include "game/gameplay/entities/factories/EntityInstantiation.h"
#include "game/gameplay/level/Level.h"
#include "game/gameplay/obstacles/Obstacle.h"

namespace Gameplay::Entities {

ObstacleFactory::ObstacleFactory(engine::di::Container& instantiator, const ObstacleLinksMap& links,
                                 Gameplay::Level* level)
    : _templateMap(links.TemplateMap()), _instantiator(instantiator), _level(level) {
    // The map is held by reference, not copied, so it has to outlive the factory.
    LoadEntityTemplates(_templateMap);
}

Obstacle& ObstacleFactory::Create(ObstacleType type, engine::Vector3 position,
                                  const GameBalanceConfig& gameBalance) {
    // The level is passed as owner, not parent, so `position` stays a world position and the
    // template's local placement is not used.
    Obstacle& obstacle = InstantiateEntity<Obstacle>(
        _instantiator, _templateMap, type, "templateMap", "Obstacle",
        {.owner = LevelOwner(_level.Get()), .stock = &stock_}, position, engine::Quaternion::Identity());
    obstacle.Initialize(type, gameBalance);
    return obstacle;
}

void ObstacleFactory::Stock(ObstacleType type, int count, engine::Node& holder) {
    if (auto it = _templateMap.find(type); it != _templateMap.end())
        stock_.SetTarget(it->second, count, holder);
}

int ObstacleFactory::Reserved(ObstacleType type) const {
    return StockedCount(stock_, _templateMap, type);
}

}  // namespace Gameplay::Entities
