/*
 * Reads one icon per obstacle kind from a content file into the map that TypeIconsMap holds.
 */
#pragma once
// Obstacle kind -> icon (content: entities/obstacle_icons.json).
#include "game/gameplay/entities/factories/AgentKinds.h"
#include "game/gameplay/entities/factories/SharedConfigAsset.h"
#include "game/gameplay/entities/factories/TypeIconsMap.h"

namespace Gameplay::Entities {

class ObstacleIconsMap : public TypeIconsMap<ObstacleType>, public SharedConfigAsset<ObstacleIconsMap> {
public:
    static constexpr std::string_view kContentFile = "entities/obstacle_icons.json";
    static ObstacleIconsMap Load(const std::string& file) {
        ObstacleIconsMap map;
        // Uses the same names and kinds as the obstacle links and data, so one spelling serves all
        // three files.
        map._iconMap = ReadFile(file, kObstacleTypeNames, kObstacleTypes);
        return map;
    }
};

}  // namespace Gameplay::Entities
