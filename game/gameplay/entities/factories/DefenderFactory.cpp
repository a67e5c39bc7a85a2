/*
 * Builds defenders in two steps, instantiating the template for the kind and then initialising the
 * result with the balance configuration.
 */
#include "game/gameplay/entities/factories/DefenderFactory.h"

#include "game/gameplay/defenders/Defender.h"
#include "game/gameplay/entities/factories/EntityInstantiation.h"
#include "game/gameplay/level/Level.h"

namespace Gameplay::Entities {

// The template map, container and configuration are kept as references, so they must outlive the
// factory.
DefenderFactory::DefenderFactory(engine::di::Container& instantiator, const DefenderLinksMap& links,
                                 const GameBalanceConfig& gameBalance, Gameplay::Level* level)
    : _templateMap(links.TemplateMap()),
      _instantiator(instantiator),
      _gameBalance(gameBalance),
      _level(level) {
    LoadEntityTemplates(_templateMap);
}

// The configuration passed in is left unnamed and unread; Initialize gets the constructor's one.
Defenders::Defender& DefenderFactory::Create(Defenders::DefenderType type, engine::Vector3 position,
                                             const GameBalanceConfig&) {
    // The level is looked up at each call, and the defender is built with no rotation.
    auto& defender = InstantiateEntity<Defenders::Defender>(_instantiator, _templateMap, type, "templateMap",
                                                            "Defender", {.owner = LevelOwner(_level.Get())},
                                                            position, engine::Quaternion::Identity());
    defender.Initialize(type, _gameBalance);
    return defender;
}

}  // namespace Gameplay::Entities
