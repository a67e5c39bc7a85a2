// Whole levels of the real content, headless on one core, played through the pointer (see
// LevelPlay): how fast the simulation runs against real time, and how even its frames are.
//
// Jitter: the same seeded play is run three times; each frame's time is its fastest of the three,
// which keeps the work of the frame and drops what the shared machine added. The slowest frame
// is set against the median (goal 2x), and the slowest frames that spawned an enemy, that placed
// units from a stroke and that did neither are printed apart, with the heap allocations of the
// busiest frame (SHELTERLINE_JITTER_FRAMES=N takes the N slowest apart too); beside it, the worst
// frame against the median of the frames around it, which tells a spike from the field filling up.
// The scripted player's looks before a frame are not timed: they are the bench's, not the game's.
// Speed: game seconds per wall second over the level played by the autoplayer (the
// fastest of three plays; also by the scripted player), with the agents on the field (goal 200x on
// the tenth level).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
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
        play.Act();
        benchsupport::AllocationScope allocations;
        const auto start = std::chrono::steady_clock::now();
        play.Frame();
        const auto end = std::chrono::steady_clock::now();
        frames.push_back({std::chrono::duration<double, std::milli>(end - start).count(),
                          battle && !play.Over(), Enemy::List.size() > enemies, Unit::List.size() > units,
                          allocations.Count()});
    }
    return frames;
}

// The same play once more, each frame of `picked` (frame, what it is; in frame order) taken apart
// on stderr.
void PrintBreakdowns(int levelIndex, const std::vector<std::pair<std::size_t, std::string>>& picked,
                     const std::vector<FrameRecord>& records) {
    LevelPlay play(levelIndex, kSeed);
    benchapp::FrameBreakdown probe;
    std::size_t next = 0;
    while (!play.Over() && play.Frames() < kFrameCap && next < picked.size()) {
        const std::size_t frame = static_cast<std::size_t>(play.Frames());
        if (frame != picked[next].first) {
            play.Step();
            continue;
        }
        play.Act();
        play.Runtime().SetProbe(&probe);
        probe = benchapp::FrameBreakdown();
        probe.Begin();
        play.Frame();
        probe.End();
        play.Runtime().SetProbe(nullptr);
        for (; next < picked.size() && picked[next].first == frame; ++next)
            std::fprintf(stderr, "level %d %s frame %zu (%.3f ms, %llu allocations): %s\n", levelIndex + 1,
                         picked[next].second.c_str(), frame, records[frame].ms,
                         static_cast<unsigned long long>(records[frame].allocations), probe.Top(6).c_str());
    }
}

// The largest ratio of a battle frame to the median of the battle frames around it (a second either
// side): a spike, apart from the frames growing slower as the field fills.
double SlowestOverLocalMedian(const std::vector<FrameRecord>& frames, std::size_t& at) {
    constexpr std::size_t kAround = 60;
    double worst = 0;
    at = frames.size();
    std::vector<double> window;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (!frames[i].battle) continue;
        window.clear();
        for (std::size_t j = i > kAround ? i - kAround : 0; j < std::min(frames.size(), i + kAround + 1); ++j)
            if (frames[j].battle) window.push_back(frames[j].ms);
        std::nth_element(window.begin(), window.begin() + window.size() / 2, window.end());
        const double median = window[window.size() / 2];
        if (median > 0 && frames[i].ms / median > worst) worst = frames[i].ms / median, at = i;
    }
    return worst;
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
    // The slowest of each kind, the biggest spike, and with SHELTERLINE_JITTER_FRAMES=N the N
    // slowest battle frames.
    std::size_t spikeAt = 0;
    const double spike = SlowestOverLocalMedian(best, spikeAt);
    std::vector<std::pair<std::size_t, std::string>> picked;
    if (spikeAt < best.size()) picked.push_back({spikeAt, "biggest spike"});
    static constexpr const char* kKinds[] = {"slowest spawn", "slowest stroke", "slowest other"};
    for (std::size_t k = 0; k < 3; ++k)
        if (slowestOf[k] < best.size()) picked.push_back({slowestOf[k], kKinds[k]});
    if (const char* count = std::getenv("SHELTERLINE_JITTER_FRAMES")) {
        std::vector<std::size_t> order;
        for (std::size_t i = 0; i < best.size(); ++i)
            if (best[i].battle) order.push_back(i);
        const std::size_t n = std::min(order.size(), static_cast<std::size_t>(std::max(0, std::atoi(count))));
        std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(n), order.end(),
                          [&](std::size_t a, std::size_t b) { return best[a].ms > best[b].ms; });
        for (std::size_t i = 0; i < n; ++i)
            picked.push_back({order[i], std::string(best[order[i]].placed    ? "stroke"
                                                    : best[order[i]].spawned ? "spawn"
                                                                             : "other")});
    }
    std::stable_sort(picked.begin(), picked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    PrintBreakdowns(levelIndex, picked, best);
    std::sort(times.begin(), times.end());
    const double median = times.empty() ? 0 : times[times.size() / 2];
    state.counters["frames"] = static_cast<double>(best.size());
    state.counters["median_ms"] = median;
    state.counters["slowest_ms"] = slowest;
    state.counters["slowest_over_median"] = median > 0 ? slowest / median : 0;
    state.counters["slowest_over_local_median"] = spike;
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
