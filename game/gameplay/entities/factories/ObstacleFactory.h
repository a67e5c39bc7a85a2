#pragma once
// Builds obstacles from the templates of the ObstacleLinksMap, through the level scope's container.
#include "game/gameplay/entities/factories/IObstacleFactory.h"
#include "game/gameplay/entities/factories/ObstacleLinksMap.h"

namespace engine::di {
class Container;
}

namespace Gameplay::Entities {

class ObstacleFactory final : public IObstacleFactory {
public:
    using Inject = ObstacleFactory(engine::di::Container&, const ObstacleLinksMap&);
    // Loads the obstacle templates into the running game's template library.
    ObstacleFactory(engine::di::Container& instantiator, const ObstacleLinksMap& links);

    Obstacle& Create(ObstacleType type, engine::Vector3 position,
                     const GameBalanceConfig& gameBalance) override;

private:
    const TypeTemplateMap<ObstacleType>& _templateMap;
    engine::di::Container& _instantiator;
};

}  // namespace Gameplay::Entities
