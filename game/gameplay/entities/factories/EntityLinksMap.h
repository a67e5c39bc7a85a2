#pragma once
// Fighter kind -> template name, one table per side (content: entities/entity_links.json):
//   {"_unitTemplateMap": {"MeleeA": "units/MeleeA", ...}, "_enemyTemplateMap": {"MeleeA": "enemies/MeleeA",
//   ...}}
// Every kind needs a unit template; every kind with an enemy brain needs an enemy template, and the
// kinds without one (Spear, BerserkA) may not list any.
#include "game/gameplay/entities/AgentType.h"
#include "game/gameplay/entities/factories/EntityTemplates.h"
#include "game/gameplay/entities/factories/SharedConfigAsset.h"

namespace Gameplay::Entities {

class EntityLinksMap : public SharedConfigAsset<EntityLinksMap> {
public:
    static constexpr std::string_view kContentFile = "entities/entity_links.json";
    static EntityLinksMap Load(const std::string& file);

    const TypeTemplateMap<AgentType>& UnitTemplateMap() const { return _unitTemplateMap; }
    const TypeTemplateMap<AgentType>& EnemyTemplateMap() const { return _enemyTemplateMap; }

    TypeTemplateMap<AgentType> _unitTemplateMap;
    TypeTemplateMap<AgentType> _enemyTemplateMap;
};

}  // namespace Gameplay::Entities
