#pragma once
// Builds enemies from the enemy templates of the EntityLinksMap, through the level scope's
// container (which hands each enemy the level's Shelter).
#include "game/gameplay/entities/factories/EntityLinksMap.h"
#include "game/gameplay/entities/factories/EntityStock.h"
#include "game/gameplay/entities/factories/IEnemyFactory.h"

namespace engine::di {
class Container;
}

namespace Gameplay::Entities {

class EnemyFactory final : public IEnemyFactory {
public:
    using Inject = EnemyFactory(engine::di::Container&, const EntityLinksMap&);
    // Loads the enemy templates into the running game's template library.
    EnemyFactory(engine::di::Container& instantiator, const EntityLinksMap& links);

    Enemy& Create(AgentType type, engine::Node& parent, const GameBalanceConfig& gameBalance) override;
    void Reserve(AgentType type, int count, engine::Node& holder) override;
    // Enemies of `type` built ahead and not yet taken.
    int Reserved(AgentType type) const;

private:
    const TypeTemplateMap<AgentType>& _templateMap;
    engine::di::Container& _instantiator;
    EntityStock stock_;
};

}  // namespace Gameplay::Entities
