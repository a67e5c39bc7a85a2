// The first stage as the GL backend draws it on a private X server: the pointing hand over the
// card the player must tap, and the hole over the energy gauge with its text. Checked at a few
// pixels and written as PNGs (into SHELTERLINE_TEST_SHOTS when set) so a person can look at them.
#include <gtest/gtest.h>

#include <memory>

#include "engine/input/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/HandUI.h"
#include "tests/game/tutorial/TutorialDriver.h"
#include "tests/support/ScreenPixels.h"
#include "tests/support/TempDir.h"
#include "tests/support/VirtualDisplay.h"

namespace tutorialtest {
namespace {

constexpr engine::ScreenSize kSize{360, 640};

using testsupport::Pixel;

class TutorialScreens : public ::testing::Test {
protected:
    void SetUp() override {
        if (!display_.Running()) GTEST_SKIP() << display_.Why();
        display_.UseForThisProcess();
        game_ = std::make_unique<uitest::GameBoot>(dir_.Path() / "progress.db", [this](engine::Runtime& rt) {
            engine::WindowSettings settings;
            settings.size = kSize;
            settings.vsync = false;
            window_ = std::make_unique<engine::Window>(settings);
            auto backend = std::make_unique<engine::GlRenderBackend>();
            backend_ = backend.get();
            rt.Service<engine::RenderSystem>().SetBackend(std::move(backend));
        });
        driver_ = std::make_unique<TutorialDriver>(*game_);
    }
    void TearDown() override {
        driver_.reset();
        game_.reset();  // the runtime's GL objects go while the window's context lives
        window_.reset();
    }

    void Grab() {
        game_->Frames(1);
        pixels_ = backend_->ReadPixels(engine::Screen::Size());
        window_->Swap();
    }
    engine::Rect Rect(const std::string& path) const {
        const engine::Node* node = game_->Find(path);
        const auto* rect = node ? node->GetComponent<engine::RectTransform>() : nullptr;
        EXPECT_NE(rect, nullptr) << path;
        return rect ? rect->ScreenRect() : engine::Rect{};
    }
    Pixel At(engine::Vector2 p) const { return testsupport::PixelAt(pixels_, engine::Screen::Size(), p); }
    void Save(const char* name) const {
        ASSERT_TRUE(testsupport::SaveShot(pixels_, engine::Screen::Size(), dir_.Path(), name));
    }

    testsupport::VirtualDisplay display_;
    testsupport::TempDir dir_;
    std::unique_ptr<engine::Window> window_;
    engine::GlRenderBackend* backend_ = nullptr;
    std::unique_ptr<uitest::GameBoot> game_;
    std::unique_ptr<TutorialDriver> driver_;
    std::vector<std::uint8_t> pixels_;
};

TEST_F(TutorialScreens, TheHandPointsAtTheCardThenTheHoleFramesTheEnergyGauge) {
    ASSERT_TRUE(driver_->Until([&] { return driver_->HoleShown("CardHole"); }));
    UI::HandUI* hand = UI::HandUI::Instance();
    ASSERT_TRUE(driver_->Until([&] { return hand->_tutorialHandCanvas->Alpha() >= 1.0f; }, 3));
    Grab();
    Save("tutorial_card_hole.png");
    const engine::Rect hole = driver_->HoleOf("CardHole");
    const Pixel field = At({kSize.width * 0.5f, kSize.height * 0.6f});
    const Pixel card = At({hole.Center().x, hole.y + hole.height * 0.12f});  // the card's light border
    EXPECT_LT(field.Sum(), 300) << "the field is darkened";
    EXPECT_GT(card.Sum(), field.Sum() + 100) << "the card shows through the hole";
    // The hole's margin is framed in the selected card's gold, not the field seen through the hand.
    const Pixel margin = At({hole.x + 3, hole.Center().y});
    EXPECT_GT(margin.r, 200) << "gold round the card";
    EXPECT_GT(margin.r, margin.g + 30);
    EXPECT_LT(margin.b, 110);
    const engine::Vector2 tip = hand->GetNode().GetComponent<engine::RectTransform>()->PivotOnScreen();
    EXPECT_TRUE(hole.Contains(tip)) << "the hand points into the hole";

    // The drawing step: the band to draw in, its text, the hand showing the stroke.
    ASSERT_TRUE(driver_->TapHole("CardHole"));
    ASSERT_TRUE(
        driver_->Until([&] { return driver_->HoleShown("FenceArea") && driver_->TextShown("FenceText"); }));
    ASSERT_TRUE(driver_->Until([&] { return hand->_tutorialHandCanvas->Alpha() >= 1.0f; }, 3));
    Grab();
    Save("tutorial_fence_area.png");
    // The caption stays clear of the play buttons it would otherwise cover.
    const engine::Rect caption = Rect("TutorialLayout/FenceText");
    for (const char* button : {"UI/Pause", "UI/Speed"}) {
        const engine::Rect b = Rect(button);
        EXPECT_TRUE(caption.x >= b.x + b.width || b.x >= caption.x + caption.width ||
                    caption.y >= b.y + b.height || b.y >= caption.y + caption.height)
            << button;
    }
    const engine::Rect band = driver_->HoleOf("FenceArea");
    // Grass at the band's right end, inside and just above it.
    const float x = band.x + band.width * 0.95f, top = band.y + band.height;
    EXPECT_GT(At({x, top - 8}).Sum(), At({x, top + 12}).Sum() + 60) << "the band is not darkened";
    EXPECT_GT(driver_->DrawInHole("FenceArea"), 0);
    for (const char* area : {"MeleeArea", "ArcherArea"}) {
        ASSERT_TRUE(driver_->TapHole("CardHole"));
        ASSERT_TRUE(driver_->Until([&] { return driver_->HoleShown(area); }));
        Grab();
        // Road or grass down the band's middle: a band over the Shelter hides what is drawn there.
        const engine::Rect r = driver_->HoleOf(area);
        for (float v : {0.25f, 0.5f, 0.75f})
            EXPECT_GT(At({r.Center().x, r.y + r.height * v}).g, 140) << area << " at " << v;
        EXPECT_GT(driver_->DrawInHole(area), 0);
    }
    ASSERT_TRUE(driver_->Until(
        [&] { return driver_->HoleShown("EnergyHole") && driver_->TextShown("EnergyText"); }, 10));
    Grab();
    Save("tutorial_energy_hole.png");
    const Pixel gauge = At(game_->Centre("UI/HandPanel/Energy/Fill"));
    EXPECT_GT(gauge.r, 180) << "the yellow gauge, not dimmed";
    EXPECT_GT(gauge.g, 130);
    EXPECT_LT(At({kSize.width * 0.5f, kSize.height * 0.6f}).Sum(), 300);
    // The battle buttons beside the gauge stay out of its frame.
    const engine::Rect frame = driver_->HoleOf("EnergyHole");
    for (const char* button : {"UI/Pause", "UI/Speed"}) {
        const engine::Rect b = Rect(button);
        EXPECT_TRUE(frame.x >= b.x + b.width || b.x >= frame.x + frame.width || frame.y >= b.y + b.height ||
                    b.y >= frame.y + frame.height)
            << button;
    }
}

}  // namespace
}  // namespace tutorialtest
