#include "game/gameplay/entities/factories/DefenderFactory.h"

#include "game/gameplay/defenders/Defender.h"
#include "game/gameplay/entities/factories/EntityInstantiation.h"

namespace Gameplay::Entities {

DefenderFactory::DefenderFactory(engine::di::Container& instantiator, const DefenderLinksMap& links,
                                 const GameBalanceConfig& gameBalance)
    : _templateMap(links.TemplateMap()), _instantiator(instantiator), _gameBalance(gameBalance) {
    LoadEntityTemplates(_templateMap);
}

Defenders::Defender& DefenderFactory::Create(Defenders::DefenderType type, engine::Vector3 position,
                                             const GameBalanceConfig&) {
    auto& defender =
        InstantiateEntity<Defenders::Defender>(_instantiator, _templateMap, type, "templateMap", "Defender",
                                               nullptr, position, engine::Quaternion::Identity());
    defender.Initialize(type, _gameBalance);
    return defender;
}

}  // namespace Gameplay::Entities
