#pragma once
// Builds units from the unit templates of the EntityLinksMap, through the level scope's container.
#include "engine/runtime/Object.h"
#include "game/gameplay/entities/factories/EntityLinksMap.h"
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

private:
    const TypeTemplateMap<AgentType>& _templateMap;
    engine::di::Container& _instantiator;
    engine::Ref<Gameplay::Level> _level;  // what it builds belongs to (none: the active scene)
};

}  // namespace Gameplay::Entities
