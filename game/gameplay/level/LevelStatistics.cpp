/*
 * Gathers one level's figures from events into figures_. The counters move only while Counting()
 * holds, between OnLevelStarted and OnLevelFinished, so events outside that span are dropped. Play
 * time and Shelter health are not counted from events: they are read when a snapshot is taken
 * during play and stored for good when the level finishes. The subscriptions made in the
 * constructor are removed once, at unloading or at destruction, whichever comes first.
 */
#include "game/gameplay/level/LevelStatistics.h"

#include "engine/runtime/Time.h"
#include "game/gameplay/abilities/AbilityPlacements.h"
#include "game/gameplay/abilities/IEnergyStorage.h"
#include "game/gameplay/entities/Health.h"
#include "game/gameplay/level/Level.h"
#include "game/gameplay/obstacles/Shelter.h"
#include "game/gameplay/waves/EnemyWaveSystem.h"

namespace Gameplay {

namespace {
bool IsObstacleCard(Abilities::AbilityType type) {
    return type == Abilities::AbilityType::SpawnFenceObstacle ||
           type == Abilities::AbilityType::SpawnStakesObstacle;
}
}  // namespace

float LevelStatisticsSnapshot::ShelterHealthFraction() const {
    // A maximum of zero or less gives 0 instead of a division by it. The casts keep the fraction:
    // 30 of 120 gives 0.25, where integer division would give 0.
    if (shelterMaxHealth <= 0) return 0;
    return static_cast<float>(shelterHealth) / static_cast<float>(shelterMaxHealth);
}

LevelStatistics::LevelStatistics(EnemyWaveSystem& waves, Abilities::IEnergyStorage& energy,
                                 Entities::Shelter& shelter, Abilities::AbilityPlacements& placements,
                                 Level* level)
    : waves_(&waves), energy_(&energy), placements_(&placements), shelter_(&shelter), level_(level) {
    waves.OnEnemySpawned.Subscribe<&LevelStatistics::EnemySpawned>(this);
    waves.OnEnemyDied.Subscribe<&LevelStatistics::EnemyDied>(this);
    energy.Spent().Subscribe<&LevelStatistics::EnergySpent>(this);
    placements.Placed.Subscribe<&LevelStatistics::Placed>(this);
    if (level) {
        level->OnLevelCompleted.Subscribe<&LevelStatistics::Won>(this);
        level->OnLevelLosing.Subscribe<&LevelStatistics::Lost>(this);
    }
    subscribed_ = true;
}

LevelStatistics::~LevelStatistics() {
    Unsubscribe();
}

void LevelStatistics::OnLevelStarted() {
    if (figures_.started) return;
    figures_.started = true;
    startTime_ = engine::Time::TimeSinceStart();
}

void LevelStatistics::OnLevelFinished() {
    if (!Counting()) return;
    figures_.gameSeconds = engine::Time::TimeSinceStart() - startTime_;
    // Must come before the result is chosen, which looks at the health just read.
    ReadShelter(figures_);
    // The level's own ending event follows at once and confirms this.
    figures_.result = figures_.shelterHealth <= 0 ? LevelResult::Lost : LevelResult::Won;
    finished_ = true;
}

void LevelStatistics::OnLevelUnloading() {
    Unsubscribe();
}

LevelStatisticsSnapshot LevelStatistics::Snapshot() const {
    // Live time and health go into a copy, so figures_ keeps only what was counted or frozen.
    // Before the start just the Shelter is read; after the end the stored values are returned as
    // they are.
    LevelStatisticsSnapshot snapshot = figures_;
    if (Counting()) {
        snapshot.gameSeconds = engine::Time::TimeSinceStart() - startTime_;
        ReadShelter(snapshot);
    } else if (!figures_.started) {
        ReadShelter(snapshot);
    }
    return snapshot;
}

const LevelStatistics* LevelStatistics::Of(const Level& level) {
    for (Infrastructure::Systems::ISystem* system : level.Systems().Systems())
        if (auto* statistics = dynamic_cast<const LevelStatistics*>(system)) return statistics;
    return nullptr;
}

void LevelStatistics::EnemySpawned(Entities::Enemy&) {
    if (Counting()) ++figures_.enemiesSpawned;
}

void LevelStatistics::EnemyDied(Entities::Enemy&) {
    if (Counting()) ++figures_.enemiesKilled;
}

void LevelStatistics::EnergySpent(int amount) {
    if (Counting()) figures_.energySpent += amount;
}

void LevelStatistics::Placed(Abilities::AbilityType type, int) {
    if (!Counting()) return;
    const auto index = static_cast<std::size_t>(type);
    // Skips a type outside the table, so neither the per-card count nor the totals change.
    if (index >= figures_.placedByCard.size()) return;
    ++figures_.placedByCard[index];
    if (IsObstacleCard(type))
        ++figures_.obstaclesPlaced;
    else
        ++figures_.unitsPlaced;
}

// Not gated by Counting(), because Level::Finish raises its ending after the systems'
// OnLevelFinished, when finished_ is already set.
void LevelStatistics::Won() {
    figures_.result = LevelResult::Won;
}

void LevelStatistics::Lost() {
    figures_.result = LevelResult::Lost;
}

void LevelStatistics::ReadShelter(LevelStatisticsSnapshot& into) const {
    const Entities::Shelter* shelter = shelter_.Get();
    const Entities::Health* health = shelter ? shelter->Health() : nullptr;
    // Without a Shelter or its Health the figures in `into` keep their previous values.
    if (!health) return;
    into.shelterHealth = health->Amount();
    into.shelterMaxHealth = health->MaxAmount();
}

void LevelStatistics::Unsubscribe() {
    // Makes the destructor's call do nothing after an unload. That matters for energy_ and
    // placements_, which are plain pointers and must still be alive when this runs past the check.
    if (!subscribed_) return;
    subscribed_ = false;
    if (EnemyWaveSystem* waves = waves_.Get()) {
        waves->OnEnemySpawned.Unsubscribe<&LevelStatistics::EnemySpawned>(this);
        waves->OnEnemyDied.Unsubscribe<&LevelStatistics::EnemyDied>(this);
    }
    energy_->Spent().Unsubscribe<&LevelStatistics::EnergySpent>(this);
    placements_->Placed.Unsubscribe<&LevelStatistics::Placed>(this);
    if (Level* level = level_.Get()) {
        level->OnLevelCompleted.Unsubscribe<&LevelStatistics::Won>(this);
        level->OnLevelLosing.Unsubscribe<&LevelStatistics::Lost>(this);
    }
}

}  // namespace Gameplay
