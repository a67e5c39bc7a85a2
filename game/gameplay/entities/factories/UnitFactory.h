#pragma once
// Builds units from the unit templates of the EntityLinksMap, through the level scope's container.
#include "engine/runtime/Object.h"
#include "game/gameplay/entities/factories/EntityLinksMap.h"
#include "game/gameplay/entities/factories/EntityStock.h"
#include "game/gameplay/entities/factories/IUnitFactory.h"

namespace engine::di {
class Container;
}
namespace Gameplay {
class Level;
}

namespace Gameplay::Entities {

class UnitFactory final : public IUnitFactory {
public:
    using Inject = UnitFactory(engine::di::Container&, const EntityLinksMap&, Gameplay::Level*);
    // Loads the unit templates into the running game's template library.
    UnitFactory(engine::di::Container& instantiator, const EntityLinksMap& links,
                Gameplay::Level* level = nullptr);

    Unit& Create(AgentType type, engine::Vector3 position, const GameBalanceConfig& gameBalance) override;

    // Keeps `count` units of `type` built ahead under `holder`, topped up by RefillStock; Create wakes
    // one of them while any is left (when the kind has no template, Create still refuses it).
    void Stock(AgentType type, int count, engine::Node& holder);
    // Builds up to `budget` pieces of the stock (see EntityStock::Refill); returns the pieces built.
    int RefillStock(int budget) { return stock_.Refill(budget); }
    // Waiting units of `type`.
    int Reserved(AgentType type) const;

private:
    const TypeTemplateMap<AgentType>& _templateMap;
    engine::di::Container& _instantiator;
    engine::Ref<Gameplay::Level> _level;  // what it builds belongs to (none: the active scene)
    EntityStock stock_;
};

}  // namespace Gameplay::Entities
