// Whole drawn frames with the GL backend in a 720 x 1280 window (under Xvfb: Mesa's software
// renderer, so this is a floor for weak machines, not a GPU figure): a battle of units and enemies
// (body, head and weapon each) on the ground, with particles. glFinish makes the figure include
// the drawing itself. Needs a display; bench/run provides one with xvfb-run when there is none.
// SHELTERLINE_BENCH_SHOT=FILE writes the last frame as a PNG.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <stb_image_write.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/support/SteadyFrames.h"
#include "engine/input/Screen.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowInputSource.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"

using namespace engine;

namespace {

struct Sparks final : IParticleDrawSource {
    std::vector<ParticleSprite> live;
    std::span<const ParticleSprite> Sprites() const override { return live; }
};

Renderer& Part(Scene& scene, Node* parent, ShapeKind shape, Vector3 at, Vector3 scale, Color color) {
    Node& n = parent ? parent->CreateChild("Part") : scene.CreateNode("Part");
    n.SetLocalPosition(at);
    n.SetLocalScale(scale);
    Renderer& r = n.AddComponent<Renderer>();
    r.SetShape(shape);
    r.SetColor(Material::kColor, color);
    return r;
}

void BM_GlFrame_Battle(benchmark::State& state) {
    std::unique_ptr<Window> window;
    try {
        WindowSettings settings;
        settings.size = {720, 1280};
        settings.vsync = false;
        window = std::make_unique<Window>(settings);
    } catch (const WindowError& e) {
        state.SkipWithError(e.what());
        return;
    }
    {
        Runtime rt;
        rt.Service<RenderSystem>().SetBackend(std::make_unique<GlRenderBackend>());
        Scene& scene = rt.Scenes().CreateScene("Battle");
        Node& cam = scene.CreateNode("Camera");
        cam.SetPosition({0, 33.6f, -25.1f});
        cam.SetRotation(Quaternion::Euler(58, 0, 0));
        Camera& camera = cam.AddComponent<Camera>();
        camera.SetMain(true);
        camera.SetFieldOfView(45);
        Part(scene, nullptr, ShapeKind::Plane, {0, 0, 0}, {24, 1, 40}, Color{0.43f, 0.6f, 0.29f});
        const int agents = static_cast<int>(state.range(0));
        for (int i = 0; i < agents; ++i) {
            const bool enemy = i % 2 == 1;
            Node& body = scene.CreateNode("Agent");
            body.SetPosition({-11 + static_cast<float>(i % 40) * 0.55f, 0,
                              (enemy ? 2.0f : -14.0f) + static_cast<float>(i / 80) * 0.6f});
            Part(scene, &body, ShapeKind::Capsule, {0, 0.6f, 0}, {0.4f, 0.3f, 0.4f},
                 enemy ? Color{0.8f, 0.2f, 0.2f} : Color{0.23f, 0.45f, 0.85f});
            Part(scene, &body, ShapeKind::Sphere, {0, 1.35f, 0}, {0.3f, 0.3f, 0.3f},
                 Color{0.94f, 0.82f, 0.69f});
            Part(scene, &body, ShapeKind::Box, {0.25f, 0.8f, 0.2f}, {0.06f, 0.06f, 0.5f},
                 Color{0.8f, 0.8f, 0.82f});
        }
        Sparks sparks;
        for (int i = 0; i < 200; ++i)
            sparks.live.push_back({{-8 + static_cast<float>(i % 20) * 0.8f, 1, static_cast<float>(i / 20)},
                                   0.4f,
                                   Color{1, 0.8f, 0.3f, 0.8f}});
        rt.Service<RenderSystem>().AddParticleSource(sparks);
        WindowInputSource pointer;
        const auto frame = [&] {
            window->PollEvents(pointer);
            rt.Step(1.0f / 60.0f);
            glFinish();
            window->Swap();
        };
        for (int i = 0; i < 3; ++i) frame();  // warm-up: buffers and shaders settle
        benchsupport::RunSteadyFrames(state, frame);
        // SHELTERLINE_BENCH_SHOT=FILE keeps a picture of the scene measured.
        if (const char* shot = std::getenv("SHELTERLINE_BENCH_SHOT")) {
            rt.Step(1.0f / 60.0f);
            auto& gl = static_cast<GlRenderBackend&>(rt.Service<RenderSystem>().Backend());
            const std::vector<std::uint8_t> pixels = gl.ReadPixels(Screen::Size());
            stbi_write_png(shot, Screen::Width(), Screen::Height(), 4, pixels.data(), Screen::Width() * 4);
        }
        state.counters["renderers"] = static_cast<double>(rt.Service<RenderSystem>().FrameStats().renderers);
        rt.Service<RenderSystem>().RemoveParticleSource(sparks);
    }
}
BENCHMARK(BM_GlFrame_Battle)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
