// Whole levels of the real content, headless on one core, played through the pointer (see
// LevelPlay): how fast the simulation runs against real time, and how even its frames are.
//
// Jitter: the same seeded play is run three times; each frame's time is its fastest of the three,
// which keeps the work of the frame and drops what the shared machine added. Two figures:
//  - slowest_over_median: the slowest battle frame against the median of the whole fight (goal 2x).
//    Frames grow slower as the field fills, so this mixes load growth with spikes.
//  - slowest_over_local_median (the headline): each frame against the median of the ordinary
//    frames (those that spawned, placed and touched nothing) within a second either side; the worst
//    event frame (a spawn, a placement, a tap or a stroke's move) and the worst ordinary frame are
//    given apart. This is
//    what a player feels as a hitch: one frame much slower than the ones around it.
//  - event_hitch_ms: the same in time, the most an event frame took beyond its local median (a
//    ratio against a near-empty field's few microseconds says little on its own).
// The frames behind each figure are played again and taken apart on stderr (what they carried,
// where their time went); SHELTERLINE_JITTER_TRACE=A,B adds frames A and B;
// SHELTERLINE_JITTER_FRAMES=N adds the N slowest and the N worst against
// their neighbours. For instruction counts, which repeat on a loaded machine, see bench/app/callgrind.
// The scripted player's looks before a frame are not timed: they are the bench's, not the game's.
// Speed: game seconds per wall second over the level played by the autoplayer (the
// fastest of three plays; also by the scripted player), with the agents on the field (goal 200x on
// the tenth level).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(label)
#endif

#include "bench/app/FrameBreakdown.h"
#include "bench/app/LevelPlay.h"
#include "bench/support/AllocationCounter.h"

namespace {

using benchapp::LevelPlay;

constexpr int kFrameCap = 10 * 60 * 60;  // ten minutes of game time: no level lasts that long
constexpr std::uint32_t kSeed = 1;
constexpr std::size_t kAround = 60;  // frames either side that make a frame's local median

struct FrameRecord {
    double ms = 0;
    bool battle = false;
    int spawned = 0, placed = 0;  // enemies spawned, units and obstacles placed, in this frame
    bool touched = false;         // the player's pointer was pressed, moved or released
    std::size_t agents = 0;       // living units and enemies when the frame began
    std::uint64_t allocations = 0;
    long faults = 0;         // minor page faults: memory the process touched for the first time
    double localMedian = 0;  // of the ordinary battle frames around it
    bool Event() const { return spawned > 0 || placed > 0 || touched; }
    double OverLocal() const { return localMedian > 0 ? ms / localMedian : 0; }
    double OverLocalMs() const { return localMedian > 0 ? ms - localMedian : 0; }
};

long PageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

std::vector<FrameRecord> PlayOnce(int levelIndex) {
    LevelPlay play(levelIndex, kSeed);
    std::vector<FrameRecord> frames;
    frames.reserve(kFrameCap);
    while (!play.Over() && play.Frames() < kFrameCap) {
        const int spawned = play.EnemiesSpawned(), placed = play.ObjectsPlaced();
        const std::size_t agents = play.AgentsOnField();
        const bool battle = play.InBattle();
        play.Act();
        const long faults = PageFaults();
        benchsupport::AllocationScope allocations;
        const auto start = std::chrono::steady_clock::now();
        play.Frame();
        const auto end = std::chrono::steady_clock::now();
        const long faulted = PageFaults() - faults;
        FrameRecord record;
        record.ms = std::chrono::duration<double, std::milli>(end - start).count();
        record.battle = battle && !play.Over();
        record.spawned = play.EnemiesSpawned() - spawned;
        record.placed = play.ObjectsPlaced() - placed;
        record.agents = agents;
        record.touched = play.Touched();
        record.allocations = allocations.Count();
        record.faults = faulted;
        frames.push_back(record);
    }
    return frames;
}

// Each battle frame's local median: the ordinary battle frames within kAround either side.
void SetLocalMedians(std::vector<FrameRecord>& frames) {
    std::vector<double> window;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (!frames[i].battle) continue;
        window.clear();
        for (std::size_t j = i > kAround ? i - kAround : 0; j < std::min(frames.size(), i + kAround + 1); ++j)
            if (j != i && frames[j].battle && !frames[j].Event()) window.push_back(frames[j].ms);
        if (window.empty()) continue;
        std::nth_element(window.begin(), window.begin() + window.size() / 2, window.end());
        frames[i].localMedian = window[window.size() / 2];
    }
}

// Kept out of line so a callgrind run collects exactly the replayed frames, one dump each
// (bench/app/callgrind: `counting`); outside callgrind the requests do nothing.
// The label is written before counting starts: the first snprintf of a run costs the dynamic
// linker's lookup, which is the bench's, not the frame's.
[[gnu::noinline]] void TracedFrame(LevelPlay& play, bool counting) {
    char label[32];
    std::snprintf(label, sizeof label, "frame %d", play.Frames());
    if (counting) CALLGRIND_ZERO_STATS;
    play.Frame();
    if (counting) CALLGRIND_DUMP_STATS_AT(label);
}

// The same play once more, each frame of `picked` (frame, why it is shown; in frame order) taken
// apart on stderr. With SHELTERLINE_JITTER_TRACE_ONLY set (the callgrind run) the frames are only
// played, without the probe, so their instruction counts are the game's own.
void PrintBreakdowns(int levelIndex, const std::vector<std::pair<std::size_t, std::string>>& picked,
                     const std::vector<FrameRecord>& records) {
    const bool probing = std::getenv("SHELTERLINE_JITTER_TRACE_ONLY") == nullptr;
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
        if (probing) {
            play.Runtime().SetProbe(&probe);
            probe = benchapp::FrameBreakdown();
            probe.Begin();
        }
        TracedFrame(play, !probing);
        if (probing) {
            probe.End();
            play.Runtime().SetProbe(nullptr);
        }
        const FrameRecord& r = records[frame];
        for (; next < picked.size() && picked[next].first == frame; ++next)
            std::fprintf(
                stderr,
                "level %d %s: frame %zu (%s; %.3f ms, %.1fx the local median %.4f ms; %zu agents, %llu "
                "allocations, %ld page faults)%s%s\n",
                levelIndex + 1, picked[next].second.c_str(), frame,
                r.Event() ? ("spawned " + std::to_string(r.spawned) + ", placed " + std::to_string(r.placed) +
                             (r.touched ? ", touched" : ""))
                                .c_str()
                          : "ordinary",
                r.ms, r.OverLocal(), r.localMedian, r.agents, static_cast<unsigned long long>(r.allocations),
                r.faults, probing ? ": " : "", probing ? probe.Top(6).c_str() : "");
    }
}

// Battle frames for which `keep` holds, the `count` biggest by `key` first.
template <class Keep, class Key>
std::vector<std::size_t> Worst(const std::vector<FrameRecord>& frames, std::size_t count, Keep keep,
                               Key key) {
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < frames.size(); ++i)
        if (frames[i].battle && keep(frames[i])) order.push_back(i);
    count = std::min(count, order.size());
    std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(count), order.end(),
                      [&](std::size_t a, std::size_t b) { return key(frames[a]) > key(frames[b]); });
    order.resize(count);
    return order;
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
        for (std::size_t i = 0; i < run.size(); ++i) {
            if (run[i].ms < best[i].ms) best[i].faults = run[i].faults;
            best[i].ms = std::min(best[i].ms, run[i].ms);
        }
    }
    SetLocalMedians(best);
    const auto ms = [](const FrameRecord& f) { return f.ms; };
    const auto overLocal = [](const FrameRecord& f) { return f.OverLocal(); };
    const auto spawn = [](const FrameRecord& f) { return f.spawned > 0 && f.placed == 0; };
    const auto stroke = [](const FrameRecord& f) { return f.placed > 0; };
    const auto event = [](const FrameRecord& f) { return f.Event(); };
    const auto ordinary = [](const FrameRecord& f) { return !f.Event(); };
    const auto any = [](const FrameRecord&) { return true; };
    const auto first = [&](auto keep, auto key) {
        const std::vector<std::size_t> worst = Worst(best, 1, keep, key);
        return worst.empty() ? best.size() : worst[0];
    };
    const auto msOf = [&](std::size_t i) { return i < best.size() ? best[i].ms : 0.0; };
    const auto overLocalOf = [&](std::size_t i) { return i < best.size() ? best[i].OverLocal() : 0.0; };

    const std::size_t slowest = first(any, ms), slowestSpawn = first(spawn, ms),
                      slowestStroke = first(stroke, ms), slowestOther = first(ordinary, ms);
    const std::size_t worstEvent = first(event, overLocal), worstOrdinary = first(ordinary, overLocal);
    // The same spikes in time: how much longer than its neighbours a frame took, the hitch itself.
    const auto overLocalMs = [](const FrameRecord& f) { return f.OverLocalMs(); };
    const std::size_t longestEventHitch = first(event, overLocalMs);
    std::vector<std::pair<std::size_t, std::string>> picked;
    const auto pick = [&](std::size_t i, std::string why) {
        if (i < best.size()) picked.push_back({i, std::move(why)});
    };
    pick(worstEvent, "worst event against its neighbours");
    // What the event left to the next frame (the woken components' first Start, say).
    if (worstEvent + 1 < best.size() && best[worstEvent + 1].battle)
        pick(worstEvent + 1, "the frame after it");
    pick(worstOrdinary, "worst ordinary frame against its neighbours");
    pick(slowestSpawn, "slowest spawn");
    pick(slowestStroke, "slowest stroke");
    pick(slowestOther, "slowest ordinary frame");
    pick(longestEventHitch, "longest event hitch");
    // SHELTERLINE_JITTER_TRACE=122,123: those frames too, so two builds can be compared frame for frame.
    if (const char* list = std::getenv("SHELTERLINE_JITTER_TRACE"))
        for (const char* at = list; *at != '\0';) {
            char* end = nullptr;
            const long frame = std::strtol(at, &end, 10);
            if (end == at) break;
            if (frame >= 0) pick(static_cast<std::size_t>(frame), "named");
            at = *end == ',' ? end + 1 : end;
        }
    if (const char* count = std::getenv("SHELTERLINE_JITTER_FRAMES")) {
        const auto n = static_cast<std::size_t>(std::max(0, std::atoi(count)));
        for (std::size_t i : Worst(best, n, any, ms)) pick(i, "slowest");
        for (std::size_t i : Worst(best, n, any, overLocal)) pick(i, "worst against its neighbours");
    }
    // SHELTERLINE_JITTER_AROUND=K: the K ordinary frames either side of the two headline frames too,
    // so a callgrind run has their neighbours' counts to set them against.
    if (const char* around = std::getenv("SHELTERLINE_JITTER_AROUND")) {
        const auto k = static_cast<std::size_t>(std::max(0, std::atoi(around)));
        for (std::size_t centre : {worstEvent, worstOrdinary}) {
            if (centre >= best.size()) continue;
            std::size_t below = 0, above = 0;
            for (std::size_t j = centre; j-- > 0 && below < k;)
                if (best[j].battle && !best[j].Event())
                    pick(j, "before frame " + std::to_string(centre)), ++below;
            for (std::size_t j = centre + 1; j < best.size() && above < k; ++j)
                if (best[j].battle && !best[j].Event())
                    pick(j, "after frame " + std::to_string(centre)), ++above;
        }
    }
    std::stable_sort(picked.begin(), picked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    PrintBreakdowns(levelIndex, picked, best);

    std::vector<double> times;
    std::uint64_t busiest = 0, ordinaryAllocating = 0;
    for (const FrameRecord& f : best) {
        if (!f.battle) continue;
        times.push_back(f.ms);
        busiest = std::max(busiest, f.allocations);
        ordinaryAllocating += !f.Event() && f.allocations > 0 ? 1 : 0;
    }
    std::sort(times.begin(), times.end());
    const double median = times.empty() ? 0 : times[times.size() / 2];
    const double eventSpike = overLocalOf(worstEvent), ordinarySpike = overLocalOf(worstOrdinary);
    const double eventHitchMs = longestEventHitch < best.size() ? best[longestEventHitch].OverLocalMs() : 0;
    std::fprintf(stderr,
                 "level %d jitter: slowest/median %.1fx (frame %zu, %.3f ms against %.4f ms over the fight); "
                 "against the median of ordinary frames within %zu frames either side: worst event %.1fx "
                 "(frame %zu), worst ordinary frame %.1fx (frame %zu); longest event hitch %.3f ms over its "
                 "neighbours (frame %zu, %.1f%% of a 60 Hz frame)\n",
                 levelIndex + 1, median > 0 ? msOf(slowest) / median : 0, slowest, msOf(slowest), median,
                 kAround, eventSpike, worstEvent, ordinarySpike, worstOrdinary, eventHitchMs,
                 longestEventHitch, eventHitchMs / (1000.0 / 60) * 100);
    state.counters["frames"] = static_cast<double>(best.size());
    state.counters["median_ms"] = median;
    state.counters["slowest_ms"] = msOf(slowest);
    state.counters["slowest_over_median"] = median > 0 ? msOf(slowest) / median : 0;
    state.counters["slowest_over_local_median"] = std::max(eventSpike, ordinarySpike);
    state.counters["event_over_local_median"] = eventSpike;
    state.counters["ordinary_over_local_median"] = ordinarySpike;
    state.counters["event_hitch_ms"] = eventHitchMs;
    state.counters["slowest_spawn_ms"] = msOf(slowestSpawn);
    state.counters["slowest_stroke_ms"] = msOf(slowestStroke);
    state.counters["slowest_other_ms"] = msOf(slowestOther);
    state.counters["most_allocs_in_a_frame"] = static_cast<double>(busiest);
    state.counters["ordinary_frames_allocating"] = static_cast<double>(ordinaryAllocating);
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
