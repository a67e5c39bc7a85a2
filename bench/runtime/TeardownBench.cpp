// Tearing a level down: a frame that destroys thousands of nodes whose components each run a
// routine, and clearing a whole scene of them. The cost should grow linearly with the count.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/runtime/Routine.h"
#include "engine/runtime/Runtime.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Waits as an agent's timed routine would.
struct Waiting : engine::Component {
    static engine::Routine Wait() {
        for (;;) co_await engine::Wait::Seconds(1000);
    }
    void Start() override { StartRoutine(Wait()); }
};

// `count` roots with a child each (a body and its detector), every component running a routine.
std::vector<engine::Node*> Populate(engine::Scene& scene, int count, bool routines) {
    std::vector<engine::Node*> roots;
    roots.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        engine::Node& root = scene.CreateNode("Agent");
        engine::Node& child = root.CreateChild("Detector");
        if (routines) {
            root.AddComponent<Waiting>();
            child.AddComponent<Waiting>();
        }
        roots.push_back(&root);
    }
    return roots;
}

// Arg 0: nodes destroyed in the frame; arg 1: whether their components run routines.
void BM_FrameDestroyingNodes(benchmark::State& state) {
    engine::Runtime rt;
    engine::Scene& scene = rt.Scenes().CreateScene("Bench");
    // Agents that stay, so the routines being stopped are a fraction of the running ones.
    Populate(scene, 1000, true);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<engine::Node*> doomed =
            Populate(scene, static_cast<int>(state.range(0)), state.range(1) != 0);
        rt.Step(kFrame);
        state.ResumeTiming();
        for (engine::Node* node : doomed) engine::Destroy(*node);
        rt.Step(kFrame);
    }
}
BENCHMARK(BM_FrameDestroyingNodes)
    ->ArgNames({"nodes", "routines"})
    ->Args({1000, 1})
    ->Args({4000, 1})
    ->Args({4000, 0})
    ->Unit(benchmark::kMillisecond);

void BM_SceneClear(benchmark::State& state) {
    engine::Runtime rt;
    engine::Scene& scene = rt.Scenes().CreateScene("Bench");
    for (auto _ : state) {
        state.PauseTiming();
        Populate(scene, static_cast<int>(state.range(0)), state.range(1) != 0);
        rt.Step(kFrame);
        state.ResumeTiming();
        scene.Clear();
    }
}
BENCHMARK(BM_SceneClear)
    ->ArgNames({"nodes", "routines"})
    ->Args({1000, 1})
    ->Args({4000, 1})
    ->Args({4000, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace
