// Cost of preparing a frame for a backend (gathering every renderer's matrix, shape and material)
// against the null backend that headless runs use, and of camera projections as the attack
// pointers and the drawing input make them.
#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/InstanceBatcher.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

// Takes the items as a GL backend would, without drawing: what is left is our own cost.
struct ConsumingBackend final : IRenderBackend {
    float sink = 0;
    void BeginFrame(const FrameView& v) override { sink += v.view.m[0]; }
    void DrawRenderers(std::span<const RenderItem> items) override {
        for (const RenderItem& i : items) sink += i.world.m[12] + i.material->GetColor(Material::kColor).r;
    }
    void DrawParticles(std::span<const ParticleSprite>) override {}
    void DrawUI(const UiDrawData&) override {}
    void EndFrame() override {}
};

// The CPU side of the GL backend without the GL calls: the instance arrays it would upload.
struct BatchingBackend final : IRenderBackend {
    InstanceBatcher batcher;
    void BeginFrame(const FrameView&) override {}
    void DrawRenderers(std::span<const RenderItem> items) override {
        batcher.Build(items);
        benchmark::DoNotOptimize(batcher.Batches().data());
    }
    void DrawParticles(std::span<const ParticleSprite>) override {}
    void DrawUI(const UiDrawData&) override {}
    void EndFrame() override {}
};

struct Field {
    Runtime rt;
    Scene& scene = rt.Scenes().CreateScene("Bench");
    explicit Field(int renderers) {
        Node& cam = scene.CreateNode("Camera");
        cam.SetPosition({0, 30, -25});
        cam.SetRotation(Quaternion::Euler(50, 0, 0));
        cam.AddComponent<Camera>().SetMain(true);
        for (int i = 0; i < renderers; ++i) {
            Node& n = scene.CreateNode("Unit");
            n.SetPosition({static_cast<float>(i % 100), 0, static_cast<float>(i / 100)});
            Renderer& r = n.AddComponent<Renderer>();
            r.SetShape(ShapeKind::Capsule);
            if (i % 2 == 0) r.SetColor(Material::kEmissionColor, Color::Red());
        }
    }
};

void DrawFrame(benchmark::State& state, std::unique_ptr<IRenderBackend> backend) {
    Field field(static_cast<int>(state.range(0)));
    RenderSystem& system = field.rt.Service<RenderSystem>();
    if (backend) system.SetBackend(std::move(backend));
    system.Draw();  // warm-up: the item list reaches its size
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        benchsupport::AllocationScope scope;
        system.Draw();
        allocations += scope.Count();
    }
    state.counters["allocs/frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void BM_RenderFrame_NullBackend(benchmark::State& state) {
    DrawFrame(state, nullptr);
}
void BM_RenderFrame_Gathered(benchmark::State& state) {
    DrawFrame(state, std::make_unique<ConsumingBackend>());
}
// Gathering plus the GL backend's batching: its whole CPU side but the driver calls.
void BM_RenderFrame_Batched(benchmark::State& state) {
    DrawFrame(state, std::make_unique<BatchingBackend>());
}
BENCHMARK(BM_RenderFrame_NullBackend)->Arg(1000);
BENCHMARK(BM_RenderFrame_Gathered)->Arg(1000)->Arg(4000);
BENCHMARK(BM_RenderFrame_Batched)->Arg(1000)->Arg(4000);

void BM_WorldToScreen1000(benchmark::State& state) {
    Field field(0);
    Camera* camera = Camera::Main();
    float sink = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i)
            sink += camera->WorldToScreenPoint({static_cast<float>(i % 50), 3, 10}).x;
        benchmark::DoNotOptimize(sink);
    }
}
BENCHMARK(BM_WorldToScreen1000);

void BM_InputFrame_Scripted(benchmark::State& state) {
    Runtime rt;
    InputSystem& input = rt.Service<InputSystem>();
    auto script = std::make_unique<ScriptedInputSource>();
    for (int f = 0; f < 100000; ++f) script->Move(f, {static_cast<float>(f % 1000), 500});
    input.SetSource(std::move(script));
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        benchsupport::AllocationScope scope;
        rt.Step(1.0f / 60.0f);
        allocations += scope.Count();
        benchmark::DoNotOptimize(Input::PointerPosition());
    }
    state.counters["allocs/frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_InputFrame_Scripted);

}  // namespace

BENCHMARK_MAIN();
