/*
 * Reads one template name per obstacle kind from a content file; ObstacleFactory takes its
 * templates from this map.
 */
#pragma once
// Obstacle kind -> template name (content: entities/obstacle_links.json).
#include "game/gameplay/entities/factories/AgentKinds.h"
#include "game/gameplay/entities/factories/SharedConfigAsset.h"
#include "game/gameplay/entities/factories/TypeLinksMap.h"

namespace Gameplay::Entities {

class ObstacleLinksMap : public TypeLinksMap<ObstacleType>, public SharedConfigAsset<ObstacleLinksMap> {
public:
    static constexpr std::string_view kContentFile = "entities/obstacle_links.json";
    static ObstacleLinksMap Load(const std::string& file) {
        ObstacleLinksMap map;
        // Fills the table inherited from TypeLinksMap; the factory loads each template named in it
        // when it is made.
        map.templateMap = ReadFile(file, kObstacleTypeNames, kObstacleTypes);
        return map;
    }
};

}  // namespace Gameplay::Entities
