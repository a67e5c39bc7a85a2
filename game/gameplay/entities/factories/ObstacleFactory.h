#pragma once
// Builds obstacles from the templates of the ObstacleLinksMap, through the level scope's container.
#include "engine/runtime/Object.h"
#include "game/gameplay/entities/factories/EntityStock.h"
#include "game/gameplay/entities/factories/IObstacleFactory.h"
#include "game/gameplay/entities/factories/ObstacleLinksMap.h"

namespace engine::di {
class Container;
}
namespace Gameplay {
class Level;
}

namespace Gameplay::Entities {

class ObstacleFactory final : public IObstacleFactory {
public:
    using Inject = ObstacleFactory(engine::di::Container&, const ObstacleLinksMap&, Gameplay::Level*);
    // Loads the obstacle templates into the running game's template library.
    ObstacleFactory(engine::di::Container& instantiator, const ObstacleLinksMap& links,
                    Gameplay::Level* level = nullptr);

    Obstacle& Create(ObstacleType type, engine::Vector3 position,
                     const GameBalanceConfig& gameBalance) override;

    // Keeps `count` obstacles of `type` built ahead under `holder`, topped up by RefillStock; Create wakes
    // one of them while any is left (when the kind has no template, Create still refuses it).
    void Stock(ObstacleType type, int count, engine::Node& holder);
    // Builds up to `budget` pieces of the stock (see EntityStock::Refill); returns the pieces built.
    int RefillStock(int budget) { return stock_.Refill(budget); }
    // Waiting obstacles of `type`.
    int Reserved(ObstacleType type) const;

private:
    const TypeTemplateMap<ObstacleType>& _templateMap;
    engine::di::Container& _instantiator;
    engine::Ref<Gameplay::Level> _level;  // what it builds belongs to (none: the active scene)
    EntityStock stock_;
};

}  // namespace Gameplay::Entities
