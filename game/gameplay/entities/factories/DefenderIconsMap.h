/*
 * Loads the defender icon table from a JSON file through the reader inherited from TypeIconsMap.
 */
#pragma once
// Defender kind -> icon (content: entities/defender_icons.json).
#include "game/gameplay/entities/factories/AgentKinds.h"
#include "game/gameplay/entities/factories/SharedConfigAsset.h"
#include "game/gameplay/entities/factories/TypeIconsMap.h"

namespace Gameplay::Entities {

class DefenderIconsMap : public TypeIconsMap<Defenders::DefenderType>,
                         public SharedConfigAsset<DefenderIconsMap> {
public:
    static constexpr std::string_view kContentFile = "entities/defender_icons.json";
    static DefenderIconsMap Load(const std::string& file) {
        DefenderIconsMap map;
        // The kinds come from kDefenderTypes, which holds just Mortar, so a further kind is listed
        // there and not here.
        map._iconMap = ReadFile(file, Defenders::kDefenderTypeNames, kDefenderTypes);
        return map;
    }
};

}  // namespace Gameplay::Entities
