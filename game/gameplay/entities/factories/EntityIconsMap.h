#pragma once
// Fighter kind -> icon, one table per side (content: entities/entity_icons.json):
//   {"_unitIconMap": {"MeleeA": "icons/units/MeleeA", ...}, "_enemyIconMap": {...}}
// The tables need the same kinds as the link maps.
#include "game/gameplay/entities/AgentSideType.h"
#include "game/gameplay/entities/AgentType.h"
#include "game/gameplay/entities/factories/SharedConfigAsset.h"
#include "game/gameplay/entities/factories/Sprite.h"

#include <map>

namespace Gameplay::Entities {

class EntityIconsMap : public SharedConfigAsset<EntityIconsMap> {
public:
    static constexpr std::string_view kContentFile = "entities/entity_icons.json";
    static EntityIconsMap Load(const std::string& file);

    // Friendly reads the unit table, Enemy the enemy table; key-not-found for a kind without one.
    const Sprite& GetSprite(AgentSideType side, AgentType type) const;
    // The same without failing: null for a kind without an icon on that side.
    const Sprite* FindSprite(AgentSideType side, AgentType type) const;

    std::map<AgentType, Sprite> _unitIconMap;
    std::map<AgentType, Sprite> _enemyIconMap;
};

}  // namespace Gameplay::Entities
