// Crowd ticks on a 100 x 100 field with obstacles: our crowd against stock DetourCrowd in the
// same run, steady ticks and the first tick after a wave spawns, plus the mesh build. Beside the
// steady rows' speed both print the same quality figures: arrivals, overlapping pairs at the end
// and the longest time an agent stood still on its way.
// Agents walk back and forth between two rows of goals at the field's ends (one shared goal per
// row slot, as enemies share the Shelter), so the crowd stays busy and crosses itself.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/navigation/Crowd.h"
#include "engine/navigation/NavMesh.h"

namespace {

using engine::Vector3;
constexpr float kDt = 1.0f / 60.0f;
constexpr int kTicks = 300;
constexpr int kGoalSlots = 9;

engine::NavMeshGeometry Field() {
    engine::NavMeshGeometry g;
    g.AddPlane({0, 0, 0}, {100, 0, 100}, engine::Quaternion::Identity());
    // Blocks in a staggered grid and two long fences: corridors bend and routes differ.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            const float x = -27.0f + col * 18.0f + (row % 2) * 6.0f;
            const float z = -33.0f + row * 22.0f;
            g.AddObstacleBox({x, 1, z}, {5, 2, 4}, engine::Quaternion::Euler(0, 15.0f * (row + col), 0));
        }
    g.AddObstacleBox({-10, 1, 0}, {1, 2, 30}, engine::Quaternion::Identity());
    g.AddObstacleBox({14, 1, 5}, {1, 2, 36}, engine::Quaternion::Identity());
    return g;
}

engine::NavMesh& SharedMesh() {
    static engine::NavMesh mesh("bench field");
    if (!mesh.HasMesh()) mesh.Build(Field(), {});
    return mesh;
}

Vector3 Goal(int agent, bool right) {
    return {right ? 46.0f : -46.0f, 0, -40.0f + static_cast<float>(agent % kGoalSlots) * 10.0f};
}

// Deterministic spawn points spread over the field (rejected when off the mesh).
std::vector<Vector3> SpawnPoints(int count) {
    std::vector<Vector3> out;
    std::uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    while (static_cast<int>(out.size()) < count) {
        Vector3 p{-47.0f + next() * 94.0f, 0, -47.0f + next() * 94.0f};
        Vector3 on;
        if (SharedMesh().SamplePosition(p, {0.2f, 2, 0.2f}, &on)) out.push_back(on);
    }
    return out;
}

double Median(std::vector<double>& v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

std::map<int, double>& StockSteadyMs() {
    static std::map<int, double> m;
    return m;
}
std::map<int, double>& OursSteadyMs() {
    static std::map<int, double> m;
    return m;
}

// Pairs of agents closer than 90% of touching (radius 0.5): how well a crowd keeps apart. A sweep
// along x, so it can be counted after every tick of 4,000 agents.
int OverlappingPairs(std::vector<Vector3> p) {
    constexpr float kNear = 0.9f;
    std::sort(p.begin(), p.end(), [](const Vector3& a, const Vector3& b) { return a.x < b.x; });
    int count = 0;
    for (std::size_t i = 0; i < p.size(); ++i)
        for (std::size_t j = i + 1; j < p.size() && p[j].x - p[i].x < kNear; ++j)
            if (std::hypot(p[i].x - p[j].x, p[i].z - p[j].z) < kNear) ++count;
    return count;
}

// Watched after every tick, the same way for both crowds: overlapping pairs (their mean over the
// ticks), and the longest time an agent stood (nearly) still, which jams, deadlocks at shared goals
// and waits for a path all show.
struct StuckWatch {
    std::vector<Vector3> last;
    std::vector<int> still;
    int longest = 0;
    double overlaps = 0;
    int ticks = 0;
    void Tick(const std::vector<Vector3>& now) {
        overlaps += OverlappingPairs(now);
        ++ticks;
        if (last.empty()) {
            last = now;
            still.assign(now.size(), 0);
            return;
        }
        for (std::size_t i = 0; i < now.size(); ++i) {
            // Under 5% of the agents' top speed (3.5 m/s) counts as standing.
            const bool standing = std::hypot(now[i].x - last[i].x, now[i].z - last[i].z) < 0.05f * 3.5f * kDt;
            still[i] = standing ? still[i] + 1 : 0;
            longest = std::max(longest, still[i]);
        }
        last = now;
    }
    double LongestSeconds() const { return longest * kDt; }
};

// The quality counters both crowds print beside their speed.
void ReportQuality(benchmark::State& state, int arrivals, const StuckWatch& watch) {
    state.counters["arrivals"] = arrivals;
    state.counters["overlaps"] = watch.ticks ? watch.overlaps / watch.ticks : 0;
    state.counters["longest_stuck_s"] = watch.LongestSeconds();
}

// --- ours ------------------------------------------------------------------------------------

struct Ours {
    engine::Crowd crowd;
    std::vector<engine::CrowdAgentId> ids;
    std::vector<bool> right;
    void Spawn(const std::vector<Vector3>& at) {
        for (std::size_t i = 0; i < at.size(); ++i) {
            ids.push_back(crowd.AddAgent(SharedMesh(), at[i], {}));
            right.push_back(i % 2 == 0);
            crowd.SetDestination(ids.back(), Goal(static_cast<int>(i), right.back()));
        }
    }
    int Retarget() {
        int arrived = 0;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const engine::CrowdAgent& a = *crowd.Get(ids[i]);
            if (a.pathPending || !a.hasPath || a.remainingDistance > 1.0f) continue;
            right[i] = !right[i];
            crowd.SetDestination(ids[i], Goal(static_cast<int>(i), right[i]));
            ++arrived;
        }
        return arrived;
    }
    std::vector<Vector3> Positions() const {
        std::vector<Vector3> p;
        for (engine::CrowdAgentId id : ids) p.push_back(crowd.Get(id)->position);
        return p;
    }
};

// Out of line so callgrind can count the tick's instructions alone (bench/navigation/callgrind).
[[gnu::noinline]] void MeasuredTick(engine::Crowd& crowd) {
    crowd.Update(kDt);
}

void BM_CrowdSteadyTick(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    const int n = static_cast<int>(state.range(0));
    Ours ours;
    ours.Spawn(SpawnPoints(n));
    for (int i = 0; i < 120; ++i) {
        ours.crowd.Update(kDt);
        ours.Retarget();
    }
    ours.crowd.ResetStats();
    std::vector<double> times;
    times.reserve(kTicks);
    std::uint64_t allocations = 0;
    int arrivals = 0;
    StuckWatch stuck;
    for (auto _ : state) {
        arrivals += ours.Retarget();
        const auto t0 = std::chrono::steady_clock::now();
        benchsupport::AllocationScope scope;
        MeasuredTick(ours.crowd);
        allocations += scope.Count();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        times.push_back(s * 1e3);
        state.PauseTiming();
        stuck.Tick(ours.Positions());
        state.ResumeTiming();
    }
    const double median = Median(times);
    OursSteadyMs()[n] = median;
    state.counters["median_ms"] = median;
    state.counters["allocs_per_tick"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["longest_wait_s"] = ours.crowd.Stats().longestWaitTicks * kDt;
    state.counters["field_builds"] = ours.crowd.Stats().fieldBuilds;
    ReportQuality(state, arrivals, stuck);
    {  // A change that claims to keep behaviour must keep this too: bit-identical positions.
        std::uint64_t h = 1469598103934665603ull;
        for (engine::CrowdAgentId id : ours.ids) {
            const Vector3 p = ours.crowd.Get(id)->position;
            std::uint32_t b[3];
            std::memcpy(b, &p, 12);
            for (std::uint32_t v : b) h = (h ^ v) * 1099511628211ull;
        }
        state.counters["positions_hash"] = static_cast<double>(h % 99991ull);
    }
    if (auto it = StockSteadyMs().find(n); it != StockSteadyMs().end() && median > 0)
        state.counters["x_faster_than_stock"] = it->second / median;
}

void BM_CrowdFirstTickAfterSpawn(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    const int n = static_cast<int>(state.range(0));
    const std::vector<Vector3> at = SpawnPoints(n);
    std::vector<double> times;
    for (auto _ : state) {
        state.PauseTiming();
        auto ours = std::make_unique<Ours>();
        ours->Spawn(at);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        ours->crowd.Update(kDt);
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() * 1e3);
        state.PauseTiming();
        // Until every agent has its path: how long the last one waited.
        int ticks = 1;
        while (ours->crowd.Stats().pendingPaths > 0 && ticks < 600) {
            ours->crowd.Update(kDt);
            ++ticks;
        }
        state.counters["all_paths_s"] = ticks * kDt;
        ours.reset();
        state.ResumeTiming();
    }
    const double median = Median(times);
    state.counters["median_ms"] = median;
    if (auto it = OursSteadyMs().find(n); it != OursSteadyMs().end() && it->second > 0)
        state.counters["x_steady"] = median / it->second;
}

// --- stock DetourCrowd, tuned as its demo does, default avoidance from init ----------------------

struct Stock {
    dtCrowd* crowd = dtAllocCrowd();
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    std::vector<int> ids;
    std::vector<bool> right;
    explicit Stock(int n) {
        crowd->init(n, 0.5f, SharedMesh().Detour());
        query->init(SharedMesh().Detour(), 2048);
    }
    ~Stock() {
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
    }
    void Request(int i) {
        const Vector3 g = Goal(i, right[static_cast<std::size_t>(i)]);
        const float ext[3] = {2, 4, 2};
        dtPolyRef ref = 0;
        float p[3];
        query->findNearestPoly(&g.x, ext, crowd->getFilter(0), &ref, p);
        crowd->requestMoveTarget(ids[static_cast<std::size_t>(i)], ref, p);
    }
    void Spawn(const std::vector<Vector3>& at) {
        dtCrowdAgentParams params{};
        params.radius = 0.5f;
        params.height = 2.0f;
        params.maxAcceleration = 8.0f;
        params.maxSpeed = 3.5f;
        params.collisionQueryRange = params.radius * 12.0f;
        params.pathOptimizationRange = params.radius * 30.0f;
        params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                             DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
        params.obstacleAvoidanceType = 3;
        params.separationWeight = 2.0f;
        for (std::size_t i = 0; i < at.size(); ++i) {
            ids.push_back(crowd->addAgent(&at[i].x, &params));
            right.push_back(i % 2 == 0);
            Request(static_cast<int>(i));
        }
    }
    int Retarget() {
        int arrived = 0;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const dtCrowdAgent* a = crowd->getAgent(ids[i]);
            const Vector3 g = Goal(static_cast<int>(i), right[i]);
            if (std::hypot(a->npos[0] - g.x, a->npos[2] - g.z) > 1.0f) continue;
            right[i] = !right[i];
            Request(static_cast<int>(i));
            ++arrived;
        }
        return arrived;
    }
    std::vector<Vector3> Positions() const {
        std::vector<Vector3> p;
        for (int id : ids) {
            const float* q = crowd->getAgent(id)->npos;
            p.push_back({q[0], q[1], q[2]});
        }
        return p;
    }
};

void BM_StockDetourCrowdSteadyTick(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Stock stock(n);
    stock.Spawn(SpawnPoints(n));
    for (int i = 0; i < 120; ++i) {
        stock.crowd->update(kDt, nullptr);
        stock.Retarget();
    }
    std::vector<double> times;
    times.reserve(kTicks);
    int arrivals = 0;
    StuckWatch stuck;
    for (auto _ : state) {
        arrivals += stock.Retarget();
        const auto t0 = std::chrono::steady_clock::now();
        stock.crowd->update(kDt, nullptr);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        times.push_back(s * 1e3);
        state.PauseTiming();
        stuck.Tick(stock.Positions());
        state.ResumeTiming();
    }
    StockSteadyMs()[n] = Median(times);
    state.counters["median_ms"] = StockSteadyMs()[n];
    ReportQuality(state, arrivals, stuck);
}

void BM_StockDetourCrowdFirstTickAfterSpawn(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<Vector3> at = SpawnPoints(n);
    std::vector<double> times;
    for (auto _ : state) {
        state.PauseTiming();
        auto stock = std::make_unique<Stock>(n);
        stock->Spawn(at);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        stock->crowd->update(kDt, nullptr);
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() * 1e3);
        state.PauseTiming();
        stock.reset();
        state.ResumeTiming();
    }
    state.counters["median_ms"] = Median(times);
}

void BM_NavMeshBuildField(benchmark::State& state) {
    engine::NavMesh mesh;
    const engine::NavMeshGeometry g = Field();
    for (auto _ : state) benchmark::DoNotOptimize(mesh.Build(g, {}));
    state.counters["polygons"] = mesh.PolygonCount();
    state.counters["cell"] = engine::NavMeshBuildSettings{}.EffectiveCellSize();
}

// The same build with the cell at the agent radius over the argument (the default's choice is
// the row above): what a finer or coarser voxel costs.
void BM_NavMeshBuildFieldCell(benchmark::State& state) {
    engine::NavMesh mesh;
    const engine::NavMeshGeometry g = Field();
    engine::NavMeshBuildSettings settings;
    settings.cellSize = settings.agentRadius / static_cast<float>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(mesh.Build(g, settings));
    state.counters["polygons"] = mesh.PolygonCount();
    state.counters["cell"] = settings.cellSize;
}

// Stock rows first: ours print their ratio to them.
BENCHMARK(BM_StockDetourCrowdSteadyTick)
    ->Arg(250)
    ->Arg(1000)
    ->Arg(4000)
    ->Iterations(kTicks)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrowdSteadyTick)
    ->Arg(250)
    ->Arg(1000)
    ->Arg(4000)
    ->Iterations(kTicks)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StockDetourCrowdFirstTickAfterSpawn)
    ->Arg(250)
    ->Arg(1000)
    ->Arg(4000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrowdFirstTickAfterSpawn)
    ->Arg(250)
    ->Arg(1000)
    ->Arg(4000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NavMeshBuildField)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NavMeshBuildFieldCell)->Arg(3)->Arg(2)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
