#pragma once
// What happened in the level being played, for the end-of-level windows and the autoplayer's
// report: game time from tap to play to the end, enemies spawned and killed, what the cards placed
// (by card kind), the energy spent, the Shelter's health left and how the level ended.
//
// One per level scope, so a restart (a new scope) starts from zero. Everything is counted from the
// events of the wave system, the energy storage, the level's AbilityPlacements and the Level; it
// reads nothing every frame. The figures stop at the end of the level: what happens on the field
// after the result (a late shot, a dying enemy) is not counted.
#include <array>
#include <cstddef>

#include "engine/runtime/Object.h"
#include "game/gameplay/abilities/AbilityType.h"
#include "game/infrastructure/systems/ISystem.h"

namespace Gameplay::Abilities {
class AbilityPlacements;
class IEnergyStorage;
}  // namespace Gameplay::Abilities
namespace Gameplay::Entities {
class Enemy;
class Shelter;
}  // namespace Gameplay::Entities

namespace Gameplay {

class EnemyWaveSystem;
class Level;

enum class LevelResult { InProgress, Won, Lost };

struct LevelStatisticsSnapshot {
    static constexpr std::size_t kCardKinds = Abilities::kAbilityTypeNames.size();

    bool started = false;    // tap to play came
    double gameSeconds = 0;  // scaled seconds since tap to play (to the end, once it ended)
    int enemiesSpawned = 0;
    int enemiesKilled = 0;
    std::array<int, kCardKinds> placedByCard{};  // objects placed, indexed by AbilityType
    int unitsPlaced = 0;                         // friendly units and defenders (the mortar)
    int obstaclesPlaced = 0;                     // fences and stakes
    int energySpent = 0;
    int shelterHealth = 0;  // left, at the end once it ended
    int shelterMaxHealth = 0;
    LevelResult result = LevelResult::InProgress;

    int Placed(Abilities::AbilityType type) const { return placedByCard[static_cast<std::size_t>(type)]; }
    // Health left over the maximum, 0..1 (0 without a maximum).
    float ShelterHealthFraction() const;
};

class LevelStatistics final : public Infrastructure::Systems::ISystem,
                              public Infrastructure::Systems::ILevelStartedHandler,
                              public Infrastructure::Systems::ILevelFinishedHandler,
                              public Infrastructure::Systems::ILevelUnloadingHandler {
public:
    // From the level scope. The Level is the one the result is read from; without it (a scope set
    // up without the level's root) the result follows the Shelter: lost at 0 health, else won.
    using Inject = LevelStatistics(EnemyWaveSystem&, Abilities::IEnergyStorage&, Entities::Shelter&,
                                   Abilities::AbilityPlacements&, Level*);
    LevelStatistics(EnemyWaveSystem& waves, Abilities::IEnergyStorage& energy, Entities::Shelter& shelter,
                    Abilities::AbilityPlacements& placements, Level* level);
    ~LevelStatistics() override;
    LevelStatistics(const LevelStatistics&) = delete;
    LevelStatistics& operator=(const LevelStatistics&) = delete;

    void OnLevelStarted() override;
    void OnLevelFinished() override;
    void OnLevelUnloading() override;

    // The figures so far; frozen once the level has ended.
    LevelStatisticsSnapshot Snapshot() const;
    bool Finished() const { return finished_; }

    // The statistics among a level's systems, or null when its scope has none.
    static const LevelStatistics* Of(const Level& level);

private:
    void EnemySpawned(Entities::Enemy& enemy);
    void EnemyDied(Entities::Enemy& enemy);
    void EnergySpent(int amount);
    void Placed(Abilities::AbilityType type, int cost);
    void Won();
    void Lost();
    void ReadShelter(LevelStatisticsSnapshot& into) const;
    bool Counting() const { return figures_.started && !finished_; }
    void Unsubscribe();

    engine::Ref<EnemyWaveSystem> waves_;
    Abilities::IEnergyStorage* energy_;
    Abilities::AbilityPlacements* placements_;
    engine::Ref<Entities::Shelter> shelter_;
    engine::Ref<Level> level_;
    LevelStatisticsSnapshot figures_;
    double startTime_ = 0;
    bool finished_ = false;
    bool subscribed_ = false;
};

}  // namespace Gameplay
