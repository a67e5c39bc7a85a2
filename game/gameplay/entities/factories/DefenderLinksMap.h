/*
 * Loads the table from which DefenderFactory picks the template for a defender kind.
 */
#pragma once
// Defender kind -> template name (content: entities/defender_links.json).
#include "game/gameplay/entities/factories/AgentKinds.h"
#include "game/gameplay/entities/factories/SharedConfigAsset.h"
#include "game/gameplay/entities/factories/TypeLinksMap.h"

namespace Gameplay::Entities {

class DefenderLinksMap : public TypeLinksMap<Defenders::DefenderType>,
                         public SharedConfigAsset<DefenderLinksMap> {
public:
    static constexpr std::string_view kContentFile = "entities/defender_links.json";
    static DefenderLinksMap Load(const std::string& file) {
        DefenderLinksMap map;
        // The map is local until returned, so an exception from ReadFile lets no partly filled
        // table out.
        map.templateMap = ReadFile(file, Defenders::kDefenderTypeNames, kDefenderTypes);
        return map;
    }
};

}  // namespace Gameplay::Entities
