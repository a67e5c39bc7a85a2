#pragma once
// The level's stock of what its cards place: for every unit and obstacle kind in the deck, as many
// as a full energy bar pays for, built while the level loads and topped up a few pieces a frame as
// strokes take them (see EntityStock), so a stroke in the fight only wakes what it places. It
// follows the energy maximum (an upgrade bought before play, the tutorial's refill). A frame that
// placed something or spawned an enemy is left alone: its waking is work enough. So the topping up
// runs late in the frame, once both are known. The first kMostFramesHeld frames of a touch (a stroke
// being drawn, a card dragged) are left alone too; the stock catches up once the finger lifts.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/runtime/Object.h"
#include "engine/runtime/Runtime.h"
#include "game/gameplay/entities/AgentType.h"
#include "game/gameplay/obstacles/ObstacleType.h"
#include "game/infrastructure/systems/ISystem.h"

class GameBalanceConfig;

namespace engine {
class Node;
}
namespace Gameplay {
class EnemyWaveSystem;
class Level;
}  // namespace Gameplay
namespace Gameplay::Abilities {
class AbilityPlacements;
class IAbilityFactory;
class IEnergyStorage;
enum class AbilityType : std::int32_t;
}  // namespace Gameplay::Abilities
namespace Gameplay::Cards {
class ICardSchemaProvider;
}

namespace Gameplay::Entities {

class Enemy;
class ObstacleFactory;
class UnitFactory;

class PlacementStock final : public Infrastructure::Systems::ISystem,
                             public Infrastructure::Systems::ILevelLoadedHandler,
                             public Infrastructure::Systems::IFrameUpdateHandler {
public:
    // Pieces (a node, or a component with its fields) built per frame while the stock is short:
    // a fighter (about 45 pieces) takes a dozen frames, each adding a few microseconds.
    static constexpr int kPiecesPerFrame = 4;
    // Of one kind at most, whatever the costs say.
    static constexpr int kMostOfAKind = 64;
    // Frames of a touch the topping up waits out: a finger that never lifts must not starve the
    // stock.
    static constexpr int kMostFramesHeld = 30;

    using Inject = PlacementStock(const Cards::ICardSchemaProvider&, Abilities::IAbilityFactory&,
                                  Abilities::IEnergyStorage&, const GameBalanceConfig&, UnitFactory&,
                                  ObstacleFactory&, Abilities::AbilityPlacements*, Gameplay::Level*,
                                  Gameplay::EnemyWaveSystem*);
    PlacementStock(const Cards::ICardSchemaProvider& schemas, Abilities::IAbilityFactory& abilities,
                   Abilities::IEnergyStorage& energy, const GameBalanceConfig& balance, UnitFactory& units,
                   ObstacleFactory& obstacles, Abilities::AbilityPlacements* placements = nullptr,
                   Gameplay::Level* level = nullptr, Gameplay::EnemyWaveSystem* waves = nullptr);
    ~PlacementStock() override;
    PlacementStock(const PlacementStock&) = delete;
    PlacementStock& operator=(const PlacementStock&) = delete;

    // Reads the deck's kinds and fills the stock at once.
    void OnLevelLoaded() override;
    // Follows the energy maximum.
    void OnFrameUpdate() override;
    // Tops the stock up by kPiecesPerFrame unless the frame placed or spawned something or is one of
    // a touch's first kMostFramesHeld (called late in every frame the level updated, once loaded).
    void TopUp();

private:
    void SetTargets(int energy);
    void OnPlaced(Abilities::AbilityType, int) { placedFrame_ = Now(); }
    void OnSpawned(Enemy&) { spawnedFrame_ = Now(); }
    static std::int64_t Now();

    const Cards::ICardSchemaProvider* _schemas;
    Abilities::IAbilityFactory* _abilities;
    Abilities::IEnergyStorage* _energy;
    const GameBalanceConfig* _balance;
    UnitFactory* _units;
    ObstacleFactory* _obstacles;
    Abilities::AbilityPlacements* _placements;  // the level scope's, which outlives this
    engine::Ref<Gameplay::EnemyWaveSystem> _waves;
    engine::Ref<Gameplay::Level> _level;
    engine::Ref<engine::Node> holder_;
    std::vector<std::pair<AgentType, int>> unitCosts_;  // the deck's kinds and their cards' costs
    std::vector<std::pair<ObstacleType, int>> obstacleCosts_;
    int energy_ = 0;      // what the targets were set for
    int heldFrames_ = 0;  // frames the finger has been down, as of the last top-up
    std::int64_t placedFrame_ = -1, spawnedFrame_ = -1, updatedFrame_ = -1;
    engine::HookToken topUp_ = 0;
};

}  // namespace Gameplay::Entities
