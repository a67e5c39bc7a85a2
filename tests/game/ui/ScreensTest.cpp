// The publisher's screens drawn by the GL backend on a private X server: the consent screen, the
// rate-us prompt and the developer panel, each checked at a few pixels and written as a PNG
// (into SHELTERLINE_TEST_SHOTS when set) so a person can look at them.
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "engine/platform/Application.h"
#include "engine/platform/OutsideServices.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowInputSource.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/TemplateLibrary.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/GameComponents.h"
#include "game/content/ContentRoot.h"
#include "game/devtools/DevPanelWindow.h"
#include "game/devtools/FpsCounter.h"
#include "game/devtools/FpsCounterDevOption.h"
#include "game/publisher/AdOverlayView.h"
#include "game/publisher/GDPR_screen_handler.h"
#include "game/publisher/PublisherStatics.h"
#include "game/publisher/StudioSettings.h"
#include "game/ui/RateUsManager.h"
#include "tests/support/ScreenPixels.h"
#include "tests/support/TempDir.h"
#include "tests/support/VirtualDisplay.h"

namespace {

// A 9:16 portrait window. The fixed sample points below are worked out from it.
constexpr engine::ScreenSize kSize{270, 480};

using testsupport::Pixel;

// Renders real frames into a window on the virtual display and keeps the pixels of the last one
// for checking. A test builds its nodes in scene_, calls Frames, then samples with At or Centre,
// or writes a picture with Save.
class Screens : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping here leaves the pointers null. TearDown still runs after a skip, and resetting
        // null pointers does nothing.
        if (!display_.Running()) GTEST_SKIP() << display_.Why();
        // Must come before the window is created, since that is when the display is chosen.
        display_.UseForThisProcess();
        engine::Log::SetConsoleEnabled(false);
        game::SetContentRoot(testsupport::SourceDir() / "content");
        engine::ApplicationSettings app;
        app.dataFolder = dir_.Path();
        app.linkOpener = "";
        app_ = std::make_unique<engine::Application>(app);
        engine::Application::SetCurrent(app_.get());
        engine::KeyValueStore::SetCurrent(&store_);
        Publisher::ResetPublisherStatics();
        engine::WindowSettings settings;
        settings.size = kSize;
        // Without vsync a swap doesn't wait for a display refresh, so frames run as fast as they
        // can be drawn.
        settings.vsync = false;
        window_ = std::make_unique<engine::Window>(settings);
        runtime_ = std::make_unique<engine::Runtime>();
        game::RegisterGameComponents();
        auto backend = std::make_unique<engine::GlRenderBackend>();
        // The render system takes ownership in the next step; this pointer stays valid until the
        // runtime is reset.
        backend_ = backend.get();
        runtime_->Service<engine::RenderSystem>().SetBackend(std::move(backend));
        scene_ = &runtime_->Scenes().CreateScene("Game");
    }
    void TearDown() override {
        // The runtime owns the backend, whose GL objects need the window's context, so it must go
        // before the window.
        runtime_.reset();
        window_.reset();
        Publisher::ResetPublisherStatics();
        engine::KeyValueStore::SetCurrent(nullptr);
        engine::Application::SetCurrent(nullptr);
    }
    // Feeds input, steps and draws, then reads the picture back. The read comes before the swap
    // because the back buffer's contents are undefined after it.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            window_->PollEvents(pointer_);
            runtime_->Step(1.0f / 60.0f);
            pixels_ = backend_->ReadPixels(engine::Screen::Size());
            window_->Swap();
        }
    }
    // `p` in pixels from the bottom-left.
    Pixel At(engine::Vector2 p) const { return testsupport::PixelAt(pixels_, engine::Screen::Size(), p); }
    // The node must have a RectTransform, and Frames must have run since the last change that
    // should be seen.
    Pixel Centre(engine::Node& node) const {
        return At(node.GetComponent<engine::RectTransform>()->ScreenRect().Center());
    }
    void Save(const char* name) const {
        // A fatal assertion in a helper leaves only the helper, so the test goes on, marked as
        // failed.
        ASSERT_TRUE(testsupport::SaveShot(pixels_, engine::Screen::Size(), dir_.Path(), name));
    }

    // Declared first and so destroyed last, after the window that was opened on it.
    testsupport::VirtualDisplay display_;
    testsupport::TempDir dir_;
    engine::KeyValueStore store_;
    std::unique_ptr<engine::Application> app_;
    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::Runtime> runtime_;
    engine::GlRenderBackend* backend_ = nullptr;
    engine::WindowInputSource pointer_;
    engine::Scene* scene_ = nullptr;
    std::vector<std::uint8_t> pixels_;
};

TEST_F(Screens, TheConsentScreenShowsItsMessageAndButtons) {
    auto& templates = runtime_->Service<engine::TemplateLibrary>();
    // Serves both as the template's key and as its path below templates/.
    const std::string name = "GDPR/GDPR_ScreenSource/GDPR_Screen";
    templates.LoadFile(game::ContentFile("templates/" + name + ".json"), name);
    engine::Node& screen = templates.Instantiate(name, *scene_, {}, {});
    // Set directly to full opacity, so the samples don't depend on a fade.
    screen.GetComponent<engine::CanvasGroup>()->SetAlpha(1);
    Frames(3);
    Save("consent_screen.png");
    auto* handler = screen.GetComponent<Publisher::GDPR_screen_handler>();
    Pixel accept = Centre(handler->m_aceptButton->GetNode());
    EXPECT_GT(accept.g, accept.r + 30) << "a green accept button";
    // The point is (135, 336), in the upper half because y counts from the bottom. A sum over 600
    // out of 765 means more than 200 per channel on average.
    Pixel panel = At({kSize.width * 0.5f, kSize.height * 0.7f});
    EXPECT_GT(panel.r + panel.g + panel.b, 600) << "a light panel over the dimmed game";
    Pixel dim = At({3, 3});
    EXPECT_LT(dim.r + dim.g + dim.b, 150);
}

TEST_F(Screens, TheRateUsPromptShowsFiveStarsAndLightsUpToTheTappedOne) {
    // Set before the manager is added, so the prompt is switched on from its first frame.
    Publisher::StudioSettings::Set({.DevPanel = false, .Policies = false, .RateUs = true});
    auto& manager = scene_->CreateNode("RateUs").AddComponent<RateUsManager>();
    Frames(1);
    manager.Display();
    // 30 frames are 0.5 s, twice the length of the animation.
    Frames(30);  // past the 0.25 s scale-in
    RateUsPopUp* popUp = manager.CurrentPopUp();
    ASSERT_NE(popUp, nullptr);
    popUp->starElements[3]->OnPointerClick();
    EXPECT_FALSE(app_->OpenedLinks().empty());
    Frames(1);
    Save("rate_us.png");
    Pixel lit = Centre(popUp->starElements[3]->GetNode());
    Pixel unlit = Centre(popUp->starElements[4]->GetNode());
    // Measures yellowness: a grey of (200, 200, 200) gives 0 and a yellow of (255, 200, 0) gives
    // 455. Comparing the two stars avoids relying on exact colours.
    EXPECT_GT(lit.r + lit.g - 2 * lit.b, unlit.r + unlit.g - 2 * unlit.b)
        << "the fourth star is lit, the fifth not";
}

TEST_F(Screens, TheDeveloperPanelDrawsItsOptionsOverTheGame) {
    scene_->CreateNode("Fps").AddComponent<FpsCounter>();
    engine::Node& panel = scene_->CreateNode("DevPanel");
    // Kept inactive while it is put together, so the window component becomes active only when its
    // option child is already there.
    panel.SetActive(false);
    panel.CreateChild("Fps").AddComponent<FpsCounterDevOption>();
    auto& window = panel.AddComponent<DevPanelWindow>();
    panel.SetActive(true);
    Frames(2);
    // Samples (90, 400) before the window opens, to have something to compare the same point with.
    const Pixel before = At({90, kSize.height - 80.0f});
    window.EnableWindow();
    Frames(3);
    Save("developer_panel.png");
    const Pixel after = At({90, kSize.height - 80.0f});
    EXPECT_NE(before.r + before.g + before.b, after.r + after.g + after.b)
        << "the panel's window covers its corner";
}

TEST_F(Screens, TheInterstitialIsAFullScreenOverlayThatCountsDown) {
    engine::OutsideServicesSettings settings;
    // With no load time, the Tick(0) below is enough to have the ad ready for Show.
    settings.adMediation.loadSeconds = 0;
    settings.adMediation.countdownSeconds = 3;
    // A local object made current for this test, so the pointer is cleared again before it goes
    // out of scope.
    engine::OutsideServices services(settings, dir_.Path(), "");
    engine::OutsideServices::SetCurrent(&services);
    auto& view = scene_->CreateNode("Launcher").AddComponent<Publisher::AdOverlayView>();
    engine::AdMediationStandIn& sdk = services.AdMediation();
    sdk.SetOverlayView(&view);
    sdk.Load(engine::AdFormat::Interstitial, "unit");
    sdk.Tick(0);
    sdk.Show("unit", "game", "device");
    // Uses up 0.5 s of the 3 s countdown, so the overlay is still up when the frames are drawn.
    sdk.Tick(0.5f);
    Frames(2);
    Save("interstitial.png");
    ASSERT_NE(view.Overlay(), nullptr);
    Pixel corner = At({3, 3});
    EXPECT_LT(corner.r + corner.g + corner.b, 60) << "the overlay covers the screen";
    // 0.5 + 2.5 = 3 s, exactly the countdown.
    sdk.Tick(2.5f);
    EXPECT_FALSE(sdk.IsShowing()) << "closed after its countdown";
    // The overlay is checked for removal after one more frame, while the ad itself has already
    // stopped showing.
    Frames(1);
    EXPECT_EQ(view.Overlay(), nullptr);
    // The view belongs to the scene and the services to this test, so they are parted before
    // either is destroyed.
    sdk.SetOverlayView(nullptr);
    engine::OutsideServices::SetCurrent(nullptr);
}

}  // namespace
