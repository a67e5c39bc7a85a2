// Updating many running tweens: the per-tween cost of a frame and its heap allocations.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/runtime/Runtime.h"
#include "engine/tween/TweenManager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Steps `tweens` once per iteration and reports ns per tween and allocations per frame.
void Measure(benchmark::State& state, engine::TweenManager& tweens, int count) {
    for (int i = 0; i < 10; ++i) tweens.Update(kFrame, kFrame);  // every tween started, pools warm
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        benchsupport::AllocationScope scope;
        tweens.Update(kFrame, kFrame);
        allocations += scope.Count();
    }
    state.counters["per_tween_ns"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

// Floats through a setter: the engine's own overhead.
void BM_UpdateValueTweens(benchmark::State& state) {
    engine::TweenManager tweens{engine::TweenManager::Manual{}};
    const int count = static_cast<int>(state.range(0));
    std::vector<float> values(static_cast<std::size_t>(count));
    for (float& v : values)
        tweens.To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 2.0f)
            .SetEase(engine::Ease::OutBack)
            .SetLoops(-1, engine::LoopType::Yoyo);
    Measure(state, tweens, count);
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_UpdateValueTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Node positions: what the game mostly tweens (includes the node's transform bookkeeping).
void BM_UpdateNodeTweens(benchmark::State& state) {
    engine::Runtime rt;
    engine::Scene& scene = rt.Scenes().CreateScene("Bench");
    const int count = static_cast<int>(state.range(0));
    engine::TweenManager& tweens = engine::Tweens();
    for (int i = 0; i < count; ++i) {
        engine::Node& node = scene.CreateNode("Node");
        tweens.LocalMove(node, {1, 2, 3}, 2.0f)
            .SetEase(engine::Ease::InOutSine)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    Measure(state, tweens, count);
}
BENCHMARK(BM_UpdateNodeTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same number of tweens inside looping sequences of ten, with a callback each loop.
void BM_UpdateSequencedTweens(benchmark::State& state) {
    engine::TweenManager tweens{engine::TweenManager::Manual{}};
    const int count = static_cast<int>(state.range(0));
    std::vector<float> values(static_cast<std::size_t>(count));
    int loops = 0;
    for (int i = 0; i < count; i += 10) {
        engine::Sequence s = tweens.CreateSequence();
        for (int k = 0; k < 10; ++k) {
            float& v = values[static_cast<std::size_t>(i + k)];
            s.Append(tweens.To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 0.2f));
        }
        s.AppendCallback([&loops] { ++loops; }).SetLoops(-1);
    }
    Measure(state, tweens, count);
    benchmark::DoNotOptimize(loops);
}
BENCHMARK(BM_UpdateSequencedTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
