// Resuming many waiting routines, and the frame loop's own cost with many components.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/SteadyFrames.h"
#include "engine/runtime/RoutineScheduler.h"
#include "engine/runtime/Runtime.h"

namespace {

// Empty on purpose: it only gives the routines a component to be started on.
struct Host : engine::Component {};

// Never finishes, and holds a reference to the caller's counter, so that counter must exist for as
// long as frames are stepped.
engine::Routine Ticker(int& ticks) {
    for (;;) {
        ++ticks;
        co_await engine::Wait::NextFrame();
    }
}

engine::Routine Waiter(const bool& flag, int& ticks) {
    for (;;) {
        // The lambda reads the caller's flag afresh at each check, as it captures by reference.
        co_await engine::Wait::Until([&] { return flag; });
        ++ticks;
        // Without this wait, a flag that stays true could keep the loop running within one frame.
        co_await engine::Wait::NextFrame();
    }
}

// Every routine resumes every frame: the scheduler's per-routine cost.
void BM_ResumeWaitingRoutines(benchmark::State& state) {
    engine::Runtime rt;
    auto& host = rt.Scenes().CreateScene("Bench").CreateNode("Host").AddComponent<Host>();
    const int count = static_cast<int>(state.range(0));
    int ticks = 0;
    for (int i = 0; i < count; ++i) host.StartRoutine(Ticker(ticks));
    for (int i = 0; i < 10; ++i) rt.Step(1.0f / 60.0f);  // warm the pools
    benchsupport::RunSteadyFrames(state, [&] { rt.Step(1.0f / 60.0f); });
    // Time divided by routines times iterations, in seconds: a 1 ms frame with 10,000 routines
    // gives 1e-7, shown as 100n.
    state.counters["per_routine_ns"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    benchmark::DoNotOptimize(ticks);
}
BENCHMARK(BM_ResumeWaitingRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Condition waits are checked each frame but stay suspended.
void BM_CheckConditionRoutines(benchmark::State& state) {
    engine::Runtime rt;
    auto& host = rt.Scenes().CreateScene("Bench").CreateNode("Host").AddComponent<Host>();
    const int count = static_cast<int>(state.range(0));
    // Stays false throughout, so no Waiter gets past its condition and the row measures checks
    // alone.
    bool flag = false;
    int ticks = 0;
    for (int i = 0; i < count; ++i) host.StartRoutine(Waiter(flag, ticks));
    for (int i = 0; i < 10; ++i) rt.Step(1.0f / 60.0f);
    benchsupport::RunSteadyFrames(state, [&] { rt.Step(1.0f / 60.0f); });
    state.counters["per_routine_ns"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CheckConditionRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Does almost nothing per update, so the loop's own overhead dominates the row.
struct Spinner : engine::Component {
    float angle = 0;
    void Update() override { angle += engine::Time::DeltaTime(); }
};

// A frame of the loop with many updating components and nothing else.
void BM_FrameWithComponents(benchmark::State& state) {
    engine::Runtime rt;
    auto& scene = rt.Scenes().CreateScene("Bench");
    for (int i = 0; i < state.range(0); ++i) scene.CreateNode("N").AddComponent<Spinner>();
    // Ten untimed frames let first-frame work finish before measuring.
    for (int i = 0; i < 10; ++i) rt.Step(1.0f / 60.0f);
    benchsupport::RunSteadyFrames(state, [&] { rt.Step(1.0f / 60.0f); });
}
BENCHMARK(BM_FrameWithComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
