// The first level on screen (GL backend, private X server): the hand at the bottom and a drawn
// line of fighters, checked at a few pixels and written as a PNG (into SHELTERLINE_TEST_SHOTS when
// set) so a person can look at it.
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <filesystem>

#include "engine/input/Screen.h"
#include "engine/platform/Application.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowInputSource.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/abilities/IEnergyStorage.h"
#include "game/gameplay/entities/Unit.h"
#include "game/ui/hands/HandView.h"
#include "tests/game/drawing/DrawingFixture.h"
#include "tests/support/TempDir.h"
#include "tests/support/VirtualDisplay.h"

namespace drawingtest {
namespace {

TEST(HandScreen, TheHandAndADrawnLineOfFightersAreOnScreen) {
    testsupport::VirtualDisplay display;
    if (!display.Running()) GTEST_SKIP() << display.Why();
    setenv("DISPLAY", display.Name().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    testsupport::TempDir dir;
    engine::ApplicationSettings app;
    app.dataFolder = dir.Path();
    app.linkOpener = "";
    engine::Application application(app);
    engine::Application::SetCurrent(&application);
    engine::WindowSettings settings;
    settings.size = {360, 640};
    settings.vsync = false;
    auto window = std::make_unique<engine::Window>(settings);
    {
        DrawingFixture f;
        auto backend = std::make_unique<engine::GlRenderBackend>();
        engine::GlRenderBackend* gl = backend.get();
        engine::Runtime::Current().Service<engine::RenderSystem>().SetBackend(std::move(backend));
        f.Energy().SetMax(30);
        f.Pick(Gameplay::Abilities::AbilityType::SpawnMeleeAUnits);
        const engine::Vector3 shelter = f.Battle().ShelterPosition();
        f.Stroke(shelter + engine::Vector3{-5, 0, 10}, shelter + engine::Vector3{5, 0, 10}, 40);
        ASSERT_GE(Gameplay::Entities::Unit::List.size(), 8u);
        f.Frames(30);
        std::vector<std::uint8_t> pixels = gl->ReadPixels(engine::Screen::Size());
        window->Swap();

        const engine::ScreenSize s = engine::Screen::Size();
        for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
        const char* shots = std::getenv("SHELTERLINE_TEST_SHOTS");
        const std::filesystem::path out =
            (shots ? std::filesystem::path(shots) : dir.Path()) / "hand_and_stroke.png";
        ASSERT_TRUE(stbi_write_png(out.c_str(), s.width, s.height, 4, pixels.data(), s.width * 4));

        // A card of the hand: a light face over the dark panel.
        auto pixel = [&](engine::Vector2 p) {
            const int x = std::clamp(static_cast<int>(p.x), 0, s.width - 1);
            const int y = std::clamp(s.height - 1 - static_cast<int>(p.y), 0, s.height - 1);
            const std::size_t i = (static_cast<std::size_t>(y) * s.width + x) * 4;
            return pixels[i] + pixels[i + 1] + pixels[i + 2];
        };
        const engine::Rect card =
            f.HandView().CardViews()[0]->GetNode().GetComponent<engine::RectTransform>()->ScreenRect();
        EXPECT_GT(pixel({card.x + 6, card.y + card.height * 0.5f}), 300) << "the card's face is drawn";
        EXPECT_LT(pixel({3, 3}), 200) << "the dark hand panel at the bottom";
    }
    window.reset();
    engine::Application::SetCurrent(nullptr);
}

}  // namespace
}  // namespace drawingtest
