/*
 * Loads one icon table per side from a single JSON file and looks sprites up by side and kind,
 * with a failing and a non-failing variant.
 */
#include "game/gameplay/entities/factories/EntityIconsMap.h"

#include "game/gameplay/entities/factories/AgentKinds.h"
#include "game/gameplay/entities/factories/TypeIconsMap.h"

namespace Gameplay::Entities {

EntityIconsMap EntityIconsMap::Load(const std::string& file) {
    const auto json = engine::JsonView::LoadFile(file);
    const engine::JsonView root(json, file);
    root.RequireOnly({"_unitIconMap", "_enemyIconMap"});
    auto read = [](const engine::JsonView& v, AgentType) { return ReadSprite(v); };
    EntityIconsMap map;
    map._unitIconMap =
        ReadTypeTable<AgentType, Sprite>(root["_unitIconMap"], kAgentTypeNames, kUnitAgentTypes, read);
    // This table is read against four kinds and the unit table against six; Spear and BerserkA are
    // the difference.
    map._enemyIconMap =
        ReadTypeTable<AgentType, Sprite>(root["_enemyIconMap"], kAgentTypeNames, kEnemyAgentTypes, read);
    return map;
}

const Sprite& EntityIconsMap::GetSprite(AgentSideType side, AgentType type) const {
    // A side other than Enemy falls to the unit table.
    return side == AgentSideType::Enemy ? LookUpType(_enemyIconMap, type, "_enemyIconMap")
                                        : LookUpType(_unitIconMap, type, "_unitIconMap");
}

const Sprite* EntityIconsMap::FindSprite(AgentSideType side, AgentType type) const {
    const auto& map = side == AgentSideType::Enemy ? _enemyIconMap : _unitIconMap;
    auto it = map.find(type);
    // The pointer refers to the entry inside the map, so it is good only while that entry exists;
    // inserting other kinds does not move it.
    return it == map.end() ? nullptr : &it->second;
}

}  // namespace Gameplay::Entities
