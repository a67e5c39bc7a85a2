#pragma once
// Builds units from the unit templates of the EntityLinksMap, through the level scope's container.
#include "game/gameplay/entities/factories/EntityLinksMap.h"
#include "game/gameplay/entities/factories/IUnitFactory.h"

namespace engine::di {
class Container;
}

namespace Gameplay::Entities {

class UnitFactory final : public IUnitFactory {
public:
    using Inject = UnitFactory(engine::di::Container&, const EntityLinksMap&);
    // Loads the unit templates into the running game's template library.
    UnitFactory(engine::di::Container& instantiator, const EntityLinksMap& links);

    Unit& Create(AgentType type, engine::Vector3 position, const GameBalanceConfig& gameBalance) override;

private:
    const TypeTemplateMap<AgentType>& _templateMap;
    engine::di::Container& _instantiator;
};

}  // namespace Gameplay::Entities
