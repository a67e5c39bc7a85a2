#pragma once
// Per-kind data of the defenders (content: entities/defender_data.json). The record keeps a radius
// like the others, but nothing reads it: a defender is placed at the touched point.
#include "game/gameplay/entities/factories/AgentKinds.h"
#include "game/gameplay/entities/factories/SharedConfigAsset.h"
#include "game/gameplay/entities/factories/TypeDataProvider.h"

namespace Gameplay::Entities {

class IDefenderData {
public:
    virtual ~IDefenderData() = default;
};

class DefenderData final : public IDefenderData, public RadiusData {};

class IDefenderDataProvider {
public:
    virtual ~IDefenderDataProvider() = default;
    virtual const IDefenderData& Get(Defenders::DefenderType type) const = 0;
};

class DefenderDataProvider final : public IDefenderDataProvider,
                                   public TypeDataProvider<Defenders::DefenderType, DefenderData>,
                                   public SharedConfigAsset<DefenderDataProvider> {
public:
    static constexpr std::string_view kContentFile = "entities/defender_data.json";
    static DefenderDataProvider Load(const std::string& file) {
        DefenderDataProvider provider;
        provider._dataMap = ReadFile(file, Defenders::kDefenderTypeNames, kDefenderTypes);
        return provider;
    }
    const IDefenderData& Get(Defenders::DefenderType type) const override { return Find(type); }
};

}  // namespace Gameplay::Entities
