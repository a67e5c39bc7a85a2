/*
 * Loads one radius record per friendly unit kind and serves it through the IUnitDataProvider
 * interface. The first Instance() call runs Load, which fills _dataMap; Get then looks records up
 * there.
 */
#pragma once
// Layout data of the friendly units by kind (content: entities/unit_data.json).
#include "game/gameplay/entities/factories/AgentKinds.h"
#include "game/gameplay/entities/factories/SharedConfigAsset.h"
#include "game/gameplay/entities/factories/TypeDataProvider.h"

namespace Gameplay::Entities {

class IUnitData {
public:
    virtual ~IUnitData() = default;
    // World units between two units drawn along a stroke.
    virtual float Radius() const = 0;
};

class UnitData final : public IUnitData, public RadiusData {
public:
    // The qualified name picks the stored radius; a plain Radius() would call this override again
    // without end.
    float Radius() const override { return RadiusData::Radius(); }
};

class IUnitDataProvider {
public:
    virtual ~IUnitDataProvider() = default;
    virtual const IUnitData& Get(AgentType type) const = 0;
};

class UnitDataProvider final : public IUnitDataProvider,
                               public TypeDataProvider<AgentType, UnitData>,
                               public SharedConfigAsset<UnitDataProvider> {
public:
    static constexpr std::string_view kContentFile = "entities/unit_data.json";
    static UnitDataProvider Load(const std::string& file) {
        UnitDataProvider provider;
        // The unit kinds serve as the required list, so one without an entry fails the load, and
        // so does an entry for another agent kind.
        provider._dataMap = ReadFile(file, kAgentTypeNames, kUnitAgentTypes);
        return provider;
    }
    // The reference points into _dataMap and dies with this provider.
    const IUnitData& Get(AgentType type) const override { return Find(type); }
};

}  // namespace Gameplay::Entities
