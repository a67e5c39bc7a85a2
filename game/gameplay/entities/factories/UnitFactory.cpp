/*
 * Creates units from their templates and keeps a stock of prebuilt ones. The constructor loads the
 * templates, Stock sets how many of a kind to keep waiting, and Create passes that same stock to
 * the instantiation.
 */
#include "game/gameplay/entities/factories/UnitFactory.h"

#include "game/gameplay/entities/Unit.h"
#include "game/gameplay/entities/factories/EntityInstantiation.h"
#include "game/gameplay/level/Level.h"

namespace Gameplay::Entities {

// _templateMap is a reference to the table inside `links`, so `links` must outlive this factory.
UnitFactory::UnitFactory(engine::di::Container& instantiator, const EntityLinksMap& links,
                         Gameplay::Level* level)
    : _templateMap(links.UnitTemplateMap()), _instantiator(instantiator), _level(level) {
    LoadEntityTemplates(_templateMap);
}

Unit& UnitFactory::Create(AgentType type, engine::Vector3 position, const GameBalanceConfig& gameBalance) {
    Unit& unit = InstantiateEntity<Unit>(_instantiator, _templateMap, type, "_unitTemplateMap", "Unit",
                                         {.owner = LevelOwner(_level.Get()), .stock = &stock_}, position,
                                         engine::Quaternion::Identity());
    // Initialize comes after instantiation, so the unit has its type and balance before the caller
    // gets it.
    unit.Initialize(type, gameBalance);
    return unit;
}

void UnitFactory::Stock(AgentType type, int count, engine::Node& holder) {
    if (auto it = _templateMap.find(type); it != _templateMap.end())
        stock_.SetTarget(it->second, count, holder);
}

int UnitFactory::Reserved(AgentType type) const {
    return StockedCount(stock_, _templateMap, type);
}

}  // namespace Gameplay::Entities
