#pragma once
// The level's enemy waves: a scene component of the level that runs its waves one after another
// once play starts (announce with a pointer, wait, spawn one enemy at a time, then a pause or a wait
// for a clear field), keeps the living enemies it spawned, and raises OnAllEnemiesDestroyed when
// every wave has spawned and every one of its enemies is dead. The level completes on that event.
//
// Timing runs on scaled game time. Events, in the order one wave raises them: OnAttackExpected
// (then the pointer is marked), OnEnemySpawned for each enemy, OnEnemyDied for each death,
// OnWaveSpawned; OnAllEnemiesDestroyed once at the end, after the OnEnemyDied of the last death.
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Object.h"
#include "game/gameplay/waves/EnemyWave.h"
#include "game/infrastructure/systems/ISystem.h"

namespace engine {
class Node;
}
namespace Gameplay::Entities {
class Enemy;
class IDamageable;
}  // namespace Gameplay::Entities

namespace Gameplay {

class EnemySpawnPoint;
class EnemySpawnSystem;
class IPointerSystem;
class IWavesProgressBar;

class EnemyWaveSystem : public engine::Component,
                        public Infrastructure::Systems::ISystem,
                        public Infrastructure::Systems::ILevelLoadedHandler,
                        public Infrastructure::Systems::ILevelStartedHandler,
                        public Infrastructure::Systems::ILevelFinishedHandler,
                        public Infrastructure::Systems::ILevelUnloadingHandler {
public:
    engine::Event<Entities::Enemy&> OnEnemySpawned;    // an enemy was spawned and registered
    engine::Event<Entities::Enemy&> OnEnemyDied;       // a spawned enemy died
    engine::Event<EnemySpawnPoint&> OnAttackExpected;  // a wave is about to come from this point
    engine::Event<> OnAllEnemiesDestroyed;             // every wave spawned and every spawned enemy dead
    engine::Event<> OnWaveSpawned;                     // a wave has spawned its last enemy

    // Editor-set: the level's waves, in the order they come.
    std::vector<EnemyWave> _waves;

    // From the level scope. The pointers and the progress bar belong to the game scene's overlay; a
    // level run without them (headless tools) only skips what they show.
    void Construct(EnemySpawnSystem& enemySpawnSystem, IPointerSystem* pointerSystem,
                   IWavesProgressBar* wavesProgressBar);

    void OnLevelLoaded() override;
    void OnLevelStarted() override;
    // Stops the sequence; the enemies on the field stay (the level stops them).
    void OnLevelFinished() override;
    void OnLevelUnloading() override;

    const std::vector<EnemyWave>& Waves() const { return _waves; }
    // Whether the level has started and not yet finished, as this system saw its phases.
    bool Running() const { return running_; }
    // True from the first wave's start until the last wave has spawned its last enemy.
    bool SpawnProcess() const { return _spawnProcess; }
    // The living enemies this system spawned, in spawn order.
    std::size_t LivingEnemies() const { return _enemiesData.size(); }

    void OnDestroy() override;

private:
    struct Spawned {
        Entities::IDamageable* damageable;
        engine::Ref<Entities::Enemy> enemy;
    };

    engine::Routine WaveSequence();
    engine::Routine SpawnEnemies(const EnemyWave& wave);
    void Register(Entities::Enemy& enemy);
    void EnemyOnDied(Entities::IDamageable& target);
    void CheckAllDestroyed();
    void Stop();
    void Mark(EnemySpawnPoint* point);
    void UnmarkAnnounced();

    EnemySpawnSystem* _enemySpawnSystem = nullptr;
    // The game scene's, which may go first at shutdown: held by a handle when a scene object is
    // behind it; any other one is the caller's to keep alive.
    engine::Ref<IPointerSystem> _pointerSystem;
    IPointerSystem* plainPointerSystem_ = nullptr;
    IPointerSystem* Pointers() const { return _pointerSystem ? _pointerSystem.Get() : plainPointerSystem_; }
    IWavesProgressBar* _wavesProgressBar = nullptr;
    engine::RoutineHandle _processRoutine;
    std::vector<Spawned> _enemiesData;
    bool _spawnProcess = false;
    bool allDestroyedRaised_ = false;
    bool reserved_ = false;  // the waves' enemies are built ahead
    bool running_ = false;
    // The spawn point marked for the wave being announced, unmarked when its wait ends or the
    // sequence stops.
    engine::Ref<engine::Node> announced_;
};

}  // namespace Gameplay
