// A wave arriving on a real level: the game booted as a player boots it (start scene, game scene,
// the first campaign level with its own scope), 300 agents fighting on the field (150 drawn units
// against 150 enemies, all with health enough to last), then a wave of 200 enemies spawned over
// 2 s by the level's wave system. Reports the frame times while the wave spawns (the slowest
// against the median) and the heap allocations each spawn adds over a frame of the same fight
// without spawning.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "bench/support/BootedLevel.h"
#include "game/gameplay/entities/Enemy.h"
#include "game/gameplay/entities/Health.h"
#include "game/gameplay/entities/Unit.h"
#include "game/gameplay/entities/factories/IUnitFactory.h"
#include "game/gameplay/obstacles/Shelter.h"
#include "game/gameplay/waves/EnemySpawnPoint.h"
#include "game/gameplay/waves/EnemySpawnSystem.h"
#include "game/gameplay/waves/EnemyWaveSystem.h"
#include "game/progression/GameBalanceConfig.h"

namespace {

using namespace Gameplay::Entities;
using engine::Vector3;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kEndless = 1 << 29;
constexpr int kWave = 200;

struct WaveField : benchsupport::BootedLevel {
    Gameplay::EnemyWaveSystem* waves = nullptr;

    WaveField() : BootedLevel(kFrame) {
        waves = level->GetNode().GetComponentInChildren<Gameplay::EnemyWaveSystem>();
        engine::di::Container& scope = Scope();
        const GameBalanceConfig& balance = scope.Resolve<GameBalanceConfig>();
        Shelter& shelter = scope.Resolve<Shelter>();
        shelter.Initialize(kEndless);

        // The fight beside the wave: units in rows before the Shelter, enemies in rows facing them.
        std::vector<Gameplay::EnemySpawnPoint*> points;
        level->GetNode().GetComponentsInChildren(points);
        Gameplay::EnemySpawnPoint& point = *points.front();
        const Vector3 front = shelter.GetNode().Position() + Vector3{0, 0, 12};
        const AgentType unitKinds[] = {AgentType::MeleeA, AgentType::ArcherA, AgentType::MeleeB};
        const AgentType enemyKinds[] = {AgentType::MeleeA, AgentType::ArcherA, AgentType::MeleeB};
        auto& spawner = scope.Resolve<Gameplay::EnemySpawnSystem>();
        for (int i = 0; i < 150; ++i) {
            const Vector3 at = front + Vector3{-9.0f + 1.2f * static_cast<float>(i % 15), 0,
                                               -1.2f * static_cast<float>(i / 15)};
            scope.Resolve<IUnitFactory>()
                .Create(unitKinds[i % 3], at, balance)
                .Health()
                ->SetMaxAmount(kEndless);
            spawner.Spawn(enemyKinds[i % 3], point).Health()->SetMaxAmount(kEndless);
        }
        // The wave: 200 enemies 0.01 s apart, straight after its announcement.
        Gameplay::EnemyWave wave;
        wave._spawnPoint = &point;
        wave._spawnInterval = 2.0f / kWave;
        wave._unitPicking = {AgentType::MeleeA, kWave};
        waves->_waves = {wave};
        // Into the fight until it is steady, the pools and buffers at their working size.
        for (int i = 0; i < 8 * 60; ++i) rt.Step(kFrame);
        // The wave is announced 1 s after the start and comes at once.
        level->StartGameProcess();
        for (int i = 0; i < 600 && !waves->SpawnProcess(); ++i) rt.Step(kFrame);
    }
};

void BM_WaveSpawnBesideAFight(benchmark::State& state) {
    double median = 0, slowest = 0, baseline = 0, perSpawn = 0, spawnFrames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto field = std::make_unique<WaveField>();
        // Frames of the same fight before the wave: their allocations are the fight's own.
        benchsupport::AllocationScope fight;
        for (int i = 0; i < 9; ++i) field->rt.Step(kFrame);
        baseline = static_cast<double>(fight.Count()) / 9;
        state.ResumeTiming();

        std::vector<double> frames;
        const std::size_t before = Enemy::List.size();
        benchsupport::AllocationScope spawning;
        while (field->waves->SpawnProcess() || frames.empty()) {
            const auto start = std::chrono::steady_clock::now();
            field->rt.Step(kFrame);
            frames.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            if (frames.size() > 600) break;
        }
        const double allocations = static_cast<double>(spawning.Count());
        const auto spawned = static_cast<double>(Enemy::List.size() - before);
        std::vector<double> sorted = frames;
        std::sort(sorted.begin(), sorted.end());
        median = sorted[sorted.size() / 2];
        slowest = sorted.back();
        spawnFrames = static_cast<double>(frames.size());
        perSpawn = spawned > 0 ? (allocations - baseline * spawnFrames) / spawned : 0;
        state.PauseTiming();
        field.reset();
        state.ResumeTiming();
    }
    state.counters["median_ms"] = median;
    state.counters["slowest_ms"] = slowest;
    state.counters["slowest_over_median"] = median > 0 ? slowest / median : 0;
    state.counters["spawn_frames"] = spawnFrames;
    state.counters["fight_allocs_per_frame"] = baseline;
    state.counters["allocs_per_spawn"] = perSpawn;
}
BENCHMARK(BM_WaveSpawnBesideAFight)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
