/*
 * Reads the unit and enemy tables from one JSON file into a map per side, checking each template
 * name on the way.
 */
#include "game/gameplay/entities/factories/EntityLinksMap.h"

#include "game/gameplay/entities/factories/AgentKinds.h"
#include "game/gameplay/entities/factories/TypeTable.h"

namespace Gameplay::Entities {

EntityLinksMap EntityLinksMap::Load(const std::string& file) {
    const auto json = engine::JsonView::LoadFile(file);
    const engine::JsonView root(json, file);
    root.RequireOnly({"_unitTemplateMap", "_enemyTemplateMap"});
    // The kind is ignored because the check is the same for all; a name whose template file is
    // missing already fails here, before any factory loads it.
    auto readName = [](const engine::JsonView& v, AgentType) { return ReadTemplateName(v); };
    EntityLinksMap map;
    map._unitTemplateMap = ReadTypeTable<AgentType, std::string>(root["_unitTemplateMap"], kAgentTypeNames,
                                                                 kUnitAgentTypes, readName);
    map._enemyTemplateMap = ReadTypeTable<AgentType, std::string>(root["_enemyTemplateMap"], kAgentTypeNames,
                                                                  kEnemyAgentTypes, readName);
    return map;
}

}  // namespace Gameplay::Entities
