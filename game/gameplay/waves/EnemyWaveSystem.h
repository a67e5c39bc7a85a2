#pragma once
// The level's enemy waves: a scene component of the level that takes part in the loaded, started
// and finished phases. The level completes on its OnAllEnemiesDestroyed.
//
// This holds the wave system's public face (events and phases) that the level and its listeners
// are wired to; the waves themselves, their spawning and the enemy registry are built with the
// wave content.
#include "engine/core/Event.h"
#include "engine/runtime/Component.h"
#include "game/infrastructure/systems/ISystem.h"

namespace Gameplay::Entities {
class Enemy;
}

namespace Gameplay {

class EnemySpawnPoint;

class EnemyWaveSystem : public engine::Component,
                        public Infrastructure::Systems::ISystem,
                        public Infrastructure::Systems::ILevelLoadedHandler,
                        public Infrastructure::Systems::ILevelStartedHandler,
                        public Infrastructure::Systems::ILevelFinishedHandler {
public:
    engine::Event<Entities::Enemy&> OnEnemyDied;       // a spawned enemy died
    engine::Event<EnemySpawnPoint&> OnAttackExpected;  // a wave is about to come from this point
    engine::Event<> OnAllEnemiesDestroyed;             // every wave spawned and every spawned enemy dead
    engine::Event<> OnWaveSpawned;                     // a wave has spawned its last enemy

    void OnLevelLoaded() override;
    void OnLevelStarted() override;
    void OnLevelFinished() override;

    // Whether the level has started and not yet finished, as this system saw its phases.
    bool Running() const { return running_; }

private:
    bool running_ = false;
};

}  // namespace Gameplay
