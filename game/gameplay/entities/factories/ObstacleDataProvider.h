/*
 * Loads the layout data of each obstacle kind and hands it out by kind. Callers see only the two
 * interfaces, while the reading and lookup come from TypeDataProvider and the content file name is
 * declared for SharedConfigAsset.
 */
#pragma once
// Layout data of the obstacles by kind (content: entities/obstacle_data.json).
#include "game/gameplay/entities/factories/AgentKinds.h"
#include "game/gameplay/entities/factories/SharedConfigAsset.h"
#include "game/gameplay/entities/factories/TypeDataProvider.h"

namespace Gameplay::Entities {

class IObstacleData {
public:
    virtual ~IObstacleData() = default;
    // World units between two obstacles drawn along a stroke.
    virtual float Radius() const = 0;
};

class ObstacleData final : public IObstacleData, public RadiusData {
public:
    // Joins the two bases, the interface and the stored value. The qualifier is needed: a plain
    // Radius() would call this override again without end.
    float Radius() const override { return RadiusData::Radius(); }
};

class IObstacleDataProvider {
public:
    virtual ~IObstacleDataProvider() = default;
    virtual const IObstacleData& Get(ObstacleType type) const = 0;
};

class ObstacleDataProvider final : public IObstacleDataProvider,
                                   public TypeDataProvider<ObstacleType, ObstacleData>,
                                   public SharedConfigAsset<ObstacleDataProvider> {
public:
    static constexpr std::string_view kContentFile = "entities/obstacle_data.json";
    static ObstacleDataProvider Load(const std::string& file) {
        ObstacleDataProvider provider;
        provider._dataMap = ReadFile(file, kObstacleTypeNames, kObstacleTypes);
        return provider;
    }
    // Returns a reference to the provider's own entry, so the provider must outlive its use.
    const IObstacleData& Get(ObstacleType type) const override { return Find(type); }
};

}  // namespace Gameplay::Entities
