#include "game/gameplay/waves/EnemyWaveSystem.h"

#include "engine/runtime/Node.h"
#include "engine/runtime/Time.h"
#include "game/gameplay/entities/Enemy.h"
#include "game/gameplay/waves/EnemySpawnPoint.h"
#include "game/gameplay/waves/EnemySpawnSystem.h"
#include "game/gameplay/waves/IPointerSystem.h"
#include "game/gameplay/waves/IWavesProgressBar.h"

namespace Gameplay {

void EnemyWaveSystem::Construct(EnemySpawnSystem& enemySpawnSystem, IPointerSystem* pointerSystem,
                                IWavesProgressBar* wavesProgressBar) {
    _enemySpawnSystem = &enemySpawnSystem;
    if (auto* owner = dynamic_cast<engine::Object*>(pointerSystem))
        _pointerSystem = engine::Ref<IPointerSystem>(pointerSystem, *owner);
    else
        plainPointerSystem_ = pointerSystem;
    _wavesProgressBar = wavesProgressBar;
    // Room for the largest wave, so registering enemies allocates nothing during play.
    std::size_t largest = 0;
    for (const EnemyWave& wave : _waves) largest = std::max<std::size_t>(largest, wave.EnemyCount());
    _enemiesData.reserve(largest);
}

void EnemyWaveSystem::OnLevelLoaded() {
    if (_wavesProgressBar) _wavesProgressBar->HideAll();
    // The waves' enemies are built now, while the player looks at the field, so that spawning one
    // in the fight only wakes it.
    if (_enemySpawnSystem && !reserved_) {
        reserved_ = true;
        _enemySpawnSystem->Reserve(_waves, GetNode().CreateChild("EnemyStock"));
    }
}

void EnemyWaveSystem::OnLevelStarted() {
    if (!_processRoutine.IsNull()) return;
    const int count = static_cast<int>(_waves.size());
    if (_wavesProgressBar) {
        _wavesProgressBar->UpdateAvailableElements(count);
        _wavesProgressBar->EnableTargetElements(count);
    }
    running_ = true;
    _processRoutine = StartRoutine(WaveSequence());
}

engine::Routine EnemyWaveSystem::WaveSequence() {
    co_await engine::Wait::Seconds(1);
    _spawnProcess = true;
    for (std::size_t w = 0; w < _waves.size(); ++w) {
        const EnemyWave& wave = _waves[w];
        EnemySpawnPoint* point = wave.SpawnPoint();
        if (point) OnAttackExpected.Raise(*point);
        Mark(point);
        co_await engine::Wait::Seconds(wave.WaitingTimeBeforeSpawn());
        UnmarkAnnounced();
        if (_wavesProgressBar) _wavesProgressBar->SetCurrentWave(static_cast<int>(w));
        co_await SpawnEnemies(wave);
        OnWaveSpawned.Raise();
        if (w + 1 == _waves.size()) break;
        if (wave.IntervalToNextWave() > 0)
            co_await engine::Wait::Seconds(wave.IntervalToNextWave());
        else
            co_await engine::Wait::Until([this] { return _enemiesData.empty(); });
    }
    _spawnProcess = false;
    // No death may follow: the last enemy died during the last spawn interval, or nothing spawned.
    CheckAllDestroyed();
}

engine::Routine EnemyWaveSystem::SpawnEnemies(const EnemyWave& wave) {
    // Each enemy is due one interval after the one before, counted from the first: intervals that
    // are no whole number of frames do not add up a frame's delay each, and intervals shorter than a
    // frame spawn several enemies in one frame instead of one a frame. An interval of 0 still waits a
    // frame between enemies.
    double due = engine::Time::TimeSinceStart();
    auto spawnAll = [this, &wave, &due](const UnitPicking& picking) -> engine::Routine {
        for (int i = 0; i < picking.Count(); ++i) {
            if (EnemySpawnPoint* point = wave.SpawnPoint())
                Register(_enemySpawnSystem->Spawn(picking.AgentType(), *point));
            due += wave.SpawnInterval();
            const double left = due - engine::Time::TimeSinceStart();
            if (left > 0 || wave.SpawnInterval() <= 0)
                co_await engine::Wait::Seconds(static_cast<float>(left));
        }
    };
    if (wave.OnlyOne()) {
        co_await spawnAll(wave.UnitPicking());
    } else {
        for (const UnitPicking& picking : wave.UnitPickings()) co_await spawnAll(picking);
    }
}

void EnemyWaveSystem::Register(Entities::Enemy& enemy) {
    _enemiesData.push_back({&enemy, &enemy});
    enemy.Died().Subscribe<&EnemyWaveSystem::EnemyOnDied>(this);
    OnEnemySpawned.Raise(enemy);
}

void EnemyWaveSystem::EnemyOnDied(Entities::IDamageable& target) {
    for (std::size_t i = 0; i < _enemiesData.size(); ++i) {
        if (_enemiesData[i].damageable != &target) continue;
        Entities::Enemy* enemy = _enemiesData[i].enemy.Get();
        _enemiesData.erase(_enemiesData.begin() + static_cast<std::ptrdiff_t>(i));
        target.Died().Unsubscribe<&EnemyWaveSystem::EnemyOnDied>(this);
        if (enemy) OnEnemyDied.Raise(*enemy);
        break;
    }
    CheckAllDestroyed();
}

void EnemyWaveSystem::CheckAllDestroyed() {
    if (!_enemiesData.empty() || _spawnProcess || _processRoutine.IsNull() || allDestroyedRaised_) return;
    allDestroyedRaised_ = true;
    if (_wavesProgressBar) _wavesProgressBar->HideAll();
    OnAllEnemiesDestroyed.Raise();
}

void EnemyWaveSystem::Mark(EnemySpawnPoint* point) {
    IPointerSystem* pointers = Pointers();
    if (!point || !pointers) return;
    announced_ = &point->GetNode();
    pointers->Mark(point->GetNode());
}

void EnemyWaveSystem::UnmarkAnnounced() {
    engine::Node* node = announced_.Get();
    announced_.Reset();
    if (IPointerSystem* pointers = Pointers(); node && pointers) pointers->Unmark(*node);
}

void EnemyWaveSystem::Stop() {
    running_ = false;
    if (!_processRoutine.IsNull()) StopRoutine(_processRoutine);
    UnmarkAnnounced();
}

void EnemyWaveSystem::OnLevelFinished() {
    Stop();
}

void EnemyWaveSystem::OnLevelUnloading() {
    Stop();
}

void EnemyWaveSystem::OnDestroy() {
    Stop();
    for (const Spawned& spawned : _enemiesData)
        if (spawned.enemy) spawned.damageable->Died().Unsubscribe<&EnemyWaveSystem::EnemyOnDied>(this);
    _enemiesData.clear();
}

}  // namespace Gameplay
