#pragma once
// Builds defenders from the templates of the DefenderLinksMap, through the level scope's container,
// and sets them up from the balance configuration it was made with.
#include "engine/runtime/Object.h"
#include "game/gameplay/entities/factories/DefenderLinksMap.h"
#include "game/gameplay/entities/factories/IDefenderFactory.h"

namespace engine::di {
class Container;
}
namespace Gameplay {
class Level;
}

namespace Gameplay::Entities {

class DefenderFactory final : public IDefenderFactory {
public:
    using Inject = DefenderFactory(engine::di::Container&, const DefenderLinksMap&, const GameBalanceConfig&,
                                   Gameplay::Level*);
    // Loads the defender templates into the running game's template library.
    DefenderFactory(engine::di::Container& instantiator, const DefenderLinksMap& links,
                    const GameBalanceConfig& gameBalance, Gameplay::Level* level = nullptr);

    Defenders::Defender& Create(Defenders::DefenderType type, engine::Vector3 position,
                                const GameBalanceConfig& gameBalance) override;

private:
    const TypeTemplateMap<Defenders::DefenderType>& _templateMap;
    engine::di::Container& _instantiator;
    const GameBalanceConfig& _gameBalance;
    engine::Ref<Gameplay::Level> _level;  // what it builds belongs to (none: the active scene)
};

}  // namespace Gameplay::Entities
