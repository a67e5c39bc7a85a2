// Whole levels of the real content, headless on one core, played through the pointer (see
// LevelPlay): how fast the simulation runs against real time, and how even its frames are.
//
// Jitter: the same seeded play is run three times; each frame's time is its fastest of the three,
// which keeps the work of the frame and drops what the shared machine added. The slowest frame
// is set against the median (goal 2x), and the slowest frames that spawned an enemy, that placed
// units from a stroke and that did neither are printed apart, with the heap allocations of the
// busiest frame. Speed: game seconds per wall second over the level played by the autoplayer (the
// fastest of three plays; also by the scripted player), with the agents on the field (goal 200x on
// the tenth level).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "bench/app/FrameBreakdown.h"
#include "bench/app/LevelPlay.h"
#include "bench/support/AllocationCounter.h"
#include "game/gameplay/entities/Enemy.h"
#include "game/gameplay/entities/Unit.h"

namespace {

using benchapp::LevelPlay;
using Gameplay::Entities::Enemy;
using Gameplay::Entities::Unit;

constexpr int kFrameCap = 10 * 60 * 60;  // ten minutes of game time: no level lasts that long
constexpr std::uint32_t kSeed = 1;

struct FrameRecord {
    double ms = 0;
    bool battle = false, spawned = false, placed = false;
    std::uint64_t allocations = 0;
};

std::vector<FrameRecord> PlayOnce(int levelIndex) {
    LevelPlay play(levelIndex, kSeed);
    std::vector<FrameRecord> frames;
    frames.reserve(kFrameCap);
    while (!play.Over() && play.Frames() < kFrameCap) {
        const std::size_t enemies = Enemy::List.size(), units = Unit::List.size();
        const bool battle = play.InBattle();
        benchsupport::AllocationScope allocations;
        const auto start = std::chrono::steady_clock::now();
        play.Step();
        const auto end = std::chrono::steady_clock::now();
        frames.push_back({std::chrono::duration<double, std::milli>(end - start).count(),
                          battle && !play.Over(), Enemy::List.size() > enemies, Unit::List.size() > units,
                          allocations.Count()});
    }
    return frames;
}

// The same play once more, the slowest frame of each kind taken apart on stderr.
void PrintBreakdowns(int levelIndex, const std::size_t (&frames)[3],
                     const std::vector<FrameRecord>& records) {
    static constexpr const char* kKinds[] = {"spawn", "stroke", "other"};
    LevelPlay play(levelIndex, kSeed);
    benchapp::FrameBreakdown probe;
    while (!play.Over() && play.Frames() < kFrameCap) {
        const std::size_t frame = static_cast<std::size_t>(play.Frames());
        const auto* kind = std::find(std::begin(frames), std::end(frames), frame);
        if (kind == std::end(frames)) {
            play.Step();
            continue;
        }
        play.Runtime().SetProbe(&probe);
        probe = benchapp::FrameBreakdown();
        probe.Begin();
        play.Step();
        probe.End();
        play.Runtime().SetProbe(nullptr);
        std::fprintf(stderr, "level %d slowest %s frame %zu (%.3f ms, %llu allocations): %s\n",
                     levelIndex + 1, kKinds[kind - std::begin(frames)], frame, records[frame].ms,
                     static_cast<unsigned long long>(records[frame].allocations), probe.Top(6).c_str());
    }
}

void BM_BattleFrameJitter(benchmark::State& state) {
    const int levelIndex = static_cast<int>(state.range(0)) - 1;
    std::vector<FrameRecord> best;
    for (auto _ : state) {
        std::vector<FrameRecord> run = PlayOnce(levelIndex);
        if (best.empty()) {
            best = std::move(run);
            continue;
        }
        if (run.size() != best.size()) {
            state.SkipWithError("two plays of one seed differ in length: the run is not deterministic");
            return;
        }
        for (std::size_t i = 0; i < run.size(); ++i) best[i].ms = std::min(best[i].ms, run[i].ms);
    }
    std::vector<double> times;
    // The slowest battle frame of each kind: placing from a stroke, spawning an enemy (and placing
    // nothing), neither.
    std::size_t slowestOf[3] = {best.size(), best.size(), best.size()};
    std::uint64_t busiest = 0;
    for (std::size_t i = 0; i < best.size(); ++i) {
        const FrameRecord& f = best[i];
        if (!f.battle) continue;
        times.push_back(f.ms);
        std::size_t& kind = slowestOf[f.placed ? 1 : f.spawned ? 0 : 2];
        if (kind == best.size() || f.ms > best[kind].ms) kind = i;
        busiest = std::max(busiest, f.allocations);
    }
    const auto msOf = [&](std::size_t i) { return i < best.size() ? best[i].ms : 0.0; };
    const double spawn = msOf(slowestOf[0]), stroke = msOf(slowestOf[1]), other = msOf(slowestOf[2]);
    const double slowest = std::max({spawn, stroke, other});
    PrintBreakdowns(levelIndex, slowestOf, best);
    std::sort(times.begin(), times.end());
    const double median = times.empty() ? 0 : times[times.size() / 2];
    state.counters["frames"] = static_cast<double>(best.size());
    state.counters["median_ms"] = median;
    state.counters["slowest_ms"] = slowest;
    state.counters["slowest_over_median"] = median > 0 ? slowest / median : 0;
    state.counters["slowest_spawn_ms"] = spawn;
    state.counters["slowest_stroke_ms"] = stroke;
    state.counters["slowest_other_ms"] = other;
    state.counters["most_allocs_in_a_frame"] = static_cast<double>(busiest);
}
BENCHMARK(BM_BattleFrameJitter)->ArgName("level")->Arg(10)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_HeadlessSimulationSpeed(benchmark::State& state) {
    const int levelIndex = static_cast<int>(state.range(0)) - 1;
    double gameSeconds = 0, wallSeconds = 0, agents = 0, peak = 0;
    int won = 0, strokes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        LevelPlay play(levelIndex, kSeed,
                       state.range(1) ? LevelPlay::Player::Autoplayer : LevelPlay::Player::Scripted);
        state.ResumeTiming();
        std::size_t agentFrames = 0, most = 0;
        const auto start = std::chrono::steady_clock::now();
        while (!play.Over() && play.Frames() < kFrameCap) {
            play.Step();
            const std::size_t now = play.AgentsOnField();
            agentFrames += now;
            most = std::max(most, now);
        }
        // The fastest of the plays: the same work each time, less of what the shared machine added.
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        wallSeconds = wallSeconds > 0 ? std::min(wallSeconds, wall) : wall;
        gameSeconds = play.Frames() * LevelPlay::kFrame;
        agents = play.Frames() > 0 ? static_cast<double>(agentFrames) / play.Frames() : 0;
        peak = static_cast<double>(most);
        won = play.Won() ? 1 : 0;
        strokes = play.Strokes();
    }
    state.counters["game_s"] = gameSeconds;
    state.counters["game_s_per_wall_s"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
    state.counters["agents_mean"] = agents;
    state.counters["agents_peak"] = peak;
    state.counters["strokes"] = strokes;
    state.counters["won"] = won;
}
// The scripted player's rows show the game's own share: the autoplayer looks at the screen each frame.
BENCHMARK(BM_HeadlessSimulationSpeed)
    ->ArgNames({"level", "autoplayer"})
    ->Args({1, 1})
    ->Args({10, 1})
    ->Args({10, 0})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
