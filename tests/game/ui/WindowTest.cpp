// The window bases' timing (delayed shows, fades, when touches are taken), the buttons, the coin
// split of a gain and the waves bar, on small hand-built panels.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Errors.h"
#include "engine/platform/Haptics.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/TemplateLibrary.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiNodes.h"
#include "game/GameComponents.h"
#include "game/common/CanvasGroupExtension.h"
#include "game/ui/CanvasBasedWindow.h"
#include "game/ui/MyButton.h"
#include "game/ui/StatUpgradeView.h"
#include "game/ui/resources/ResourceView.h"
#include "game/ui/waves/WaveProgressElement.h"
#include "game/ui/waves/WavesProgressBar.h"
#include "tests/game/balance/ProgressFixture.h"

namespace {

// Every test steps time by this fixed amount, so animations land on the same frames on every run.
constexpr float kFrame = 1.0f / 60.0f;

// Builds one hidden window on a bare canvas and advances it frame by frame to check when it shows,
// fades and takes touches. The other tests reuse the same runtime and canvas for small panels of
// their own, and the progress fixture underneath supplies the store that holds the money. Nothing
// moves unless a test steps the runtime, so each check falls at a known moment.
class WindowTest : public ProgressFixture {
protected:
    WindowTest() {
        engine::HapticsDevice::Instance().ClearRecord();
        engine::Node& node = canvas.GetNode().CreateChild("Window");
        // The node stays inactive until the window's fields are set, so that its components do not
        // wake up with the canvas and timings still missing.
        node.SetActive(false);
        group = &node.AddComponent<engine::CanvasGroup>();
        window = &node.AddComponent<UI::CanvasBasedWindow>();
        window->_canvas = &canvas;
        window->_showDelay = 0.5f;
        window->_fadeInDuration = 0.3f;
        window->_fadeOutDuration = 0.3f;
        node.SetActive(true);
        // Starts every test from a hidden window; the last argument is the fade time, and 0 makes
        // the hide immediate.
        window->Enable(false, -1, 0);
    }
    void Seconds(float s) {
        // The half rounds to the nearest whole number of frames, so 0.45 s is 27 steps even if the
        // division comes out slightly below 27, where truncation alone would lose a frame.
        for (int i = 0; i < static_cast<int>(s / kFrame + 0.5f); ++i) rt.Step(kFrame);
    }
    bool Touchable() const { return group->BlocksTouches() && group->Interactable(); }

    engine::Runtime rt;
    // Members are initialised in the order they are declared: the scene needs the runtime and the
    // canvas needs the scene, so these lines cannot be reordered.
    engine::Scene& scene = rt.Scenes().CreateScene("Ui");
    engine::Canvas& canvas = engine::AddCanvasNode(scene, "Canvas");
    engine::CanvasGroup* group = nullptr;
    UI::CanvasBasedWindow* window = nullptr;
};

// With a 0.5 s delay and a 0.3 s fade, the show should begin at 0.5 s and end at 0.8 s. The checks
// at 0.45, 0.65 and 0.85 s fall before, inside and after the fade.
TEST_F(WindowTest, AShowWaitsFadesAndTakesTouchesOnlyOnceFadedIn) {
    EXPECT_FALSE(canvas.Enabled());
    window->Enable(true);
    EXPECT_TRUE(canvas.Enabled()) << "the surface comes on at once";
    Seconds(0.45f);
    EXPECT_FALSE(window->IsShown());
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    Seconds(0.2f);  // 0.65 s: fading in
    EXPECT_TRUE(window->IsShown());
    EXPECT_GT(group->Alpha(), 0.0f);
    EXPECT_FALSE(Touchable());
    Seconds(0.2f);  // 0.85 s
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    EXPECT_TRUE(Touchable());

    window->Enable(false);
    EXPECT_FALSE(Touchable()) << "a hiding window drops touches at once";
    EXPECT_TRUE(canvas.Enabled());
    Seconds(0.35f);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    EXPECT_FALSE(canvas.Enabled()) << "off once faded out";
}

TEST_F(WindowTest, AHideCancelsAWaitingShowAndANewFadeStopsTheRunningOne) {
    window->Enable(true);
    Seconds(0.2f);
    window->Enable(false, -1, 0);  // a hide without a fade
    // Reaches 1.2 s after the show was asked for, well past the 0.8 s at which it would have been
    // complete.
    Seconds(1.0f);
    EXPECT_FALSE(window->IsShown()) << "the waiting show never comes";
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    EXPECT_FALSE(canvas.Enabled());

    window->Enable(true, 0, 0.3f);
    Seconds(0.15f);
    window->Enable(false, 0, 1.0f);
    const float at = group->Alpha();
    // Now 0.35 s after the show began. Had its 0.3 s fade kept running, alpha would have reached 1
    // instead of dropping.
    Seconds(0.2f);
    EXPECT_LT(group->Alpha(), at) << "only the hide runs: the show's fade was stopped";
    EXPECT_FALSE(Touchable());
}

TEST_F(WindowTest, GroupFadesRefuseNegativeTimes) {
    using Extensions::CanvasGroupExtension;
    // Each case makes one argument negative and leaves the other at zero, so the parameter named
    // in the error can only be the wrong one.
    for (auto [duration, delay, parameter] : {std::tuple{-1.0f, 0.0f, "duration"}, {0.0f, -0.5f, "delay"}}) {
        try {
            CanvasGroupExtension::Show(*group, duration, delay);
            FAIL() << parameter;
        } catch (const engine::ArgumentError& e) {
            EXPECT_STREQ(e.what(), "Value cannot be negative");
            EXPECT_EQ(e.Parameter(), parameter);
        }
        EXPECT_THROW(CanvasGroupExtension::Hide(*group, duration, delay), engine::ArgumentError);
    }
    CanvasGroupExtension::Set(*group, 1, true, true);
    EXPECT_TRUE(CanvasGroupExtension::IsActive(*group));
    CanvasGroupExtension::Hide(*group, 0.3f);
    // One frame into a 0.3 s fade the group is still nearly opaque, so touches must be dropped by
    // the hide itself and not by its end.
    Seconds(kFrame);
    EXPECT_FALSE(Touchable()) << "from the start of the fade";
    Seconds(0.4f);
    EXPECT_FALSE(CanvasGroupExtension::IsActive(*group));
}

TEST_F(WindowTest, AButtonPassesClicksOnOnlyWhileInteractableAndSwellsBeforeHiding) {
    engine::RectTransform& rect = engine::AddUiNode(canvas.GetNode(), "Ok");
    rect.GetNode().SetActive(false);
    rect.GetNode().AddComponent<engine::Image>();
    rect.GetNode().AddComponent<engine::Button>();
    auto& button = rect.GetNode().AddComponent<UI::MyButton>();
    rect.GetNode().SetActive(true);
    int clicks = 0;
    button.OnClick.Subscribe([&] { ++clicks; });

    button.ClickButton();
    // Reaches subscribers as a real click does but without a pulse, hence two clicks and one pulse
    // below.
    button.ClickImitate();
    EXPECT_EQ(clicks, 2);
    rt.Step(kFrame);
    EXPECT_EQ(engine::HapticsDevice::Instance().Played().size(), 1u) << "an imitated click plays nothing";
    button.SetInteractable(false);
    button.ClickButton();
    button.ClickImitate();
    rt.Step(kFrame);
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(button.Button()->Interactable());
    EXPECT_EQ(engine::HapticsDevice::Instance().Played().size(), 1u);

    // The second argument chooses an immediate change: false here plays the animation, while true
    // further down sets the scale with no frame stepped.
    button.Toggle(false, false);
    float peak = 0;
    for (int i = 0; i < 40; ++i) {
        rt.Step(kFrame);
        // The swell is over before the loop ends, so the largest scale is kept along the way;
        // sampling once per frame can miss the exact top, which is why the check allows 0.02.
        peak = std::max(peak, rect.GetNode().LocalScale().x);
    }
    EXPECT_NEAR(peak, 1.25f, 0.02f);
    EXPECT_FLOAT_EQ(rect.GetNode().LocalScale().x, 0.0f);
    button.Toggle(true, true);
    EXPECT_FLOAT_EQ(rect.GetNode().LocalScale().x, 1.0f);
}

TEST(CoinSharesTest, AGainIsSplitIntoCoinsThatAddUpToIt) {
    struct Case {
        int value;
        std::vector<int> shares;
    };
    const std::vector<int> thousand = [] {
        // Splitting 1000 by tens would give 100 coins, above the limit of 15. Each of the 15 gets
        // 1000 / 15 = 66, and the last also takes the remaining 10, making 76.
        std::vector<int> v(15, 66);
        v.back() = 76;
        return v;
    }();
    // The coin count is the value over 10, rounded up: 25 gives 3 coins of 8 with the spare 1 on
    // the last, 3 still gives one coin, and 0 gives none.
    for (const Case& c :
         {Case{25, {8, 8, 9}}, Case{1000, thousand}, Case{10, {10}}, Case{0, {}}, Case{3, {3}}})
        EXPECT_EQ(UI::ResourceView::CoinShares(c.value, 10, 15), c.shares) << c.value;
}

TEST_F(WindowTest, AStatCardShowsItsLevelGainPriceAndPipsAndSellsOnlyWhenAffordable) {
    engine::Node& node = canvas.GetNode().CreateChild("Card");
    node.SetActive(false);
    // Makes a new node on every call, even for a repeated name, so the five pips are five separate
    // nodes.
    auto child = [&](const char* name) -> engine::Node& { return node.CreateChild(name); };
    auto& view = node.AddComponent<UI::StatUpgradeView>();
    engine::Node& buy = child("Buy");
    buy.AddComponent<engine::RectTransform>();
    buy.AddComponent<engine::Image>();
    buy.AddComponent<engine::Button>();
    view._button = &buy.AddComponent<UI::MyButton>();
    view._hasUpgradeContainer = &buy;
    view._hasNoUpgradeContainer = &child("Max");
    view._currentLevelValue = &child("Level").AddComponent<engine::Text>();
    view._currentStatValue = &child("Value").AddComponent<engine::Text>();
    view._nextStatValue = &child("Next").AddComponent<engine::Text>();
    view._priceValue = &child("Price").AddComponent<engine::Text>();
    for (int i = 0; i < 5; ++i)
        view._progressIndicators.emplace_back(&child("Pip").AddComponent<engine::Image>());
    view._moneyImage = &child("Coin").AddComponent<engine::Image>();
    view._clearProgressIcon = "ring";
    view._fillProgressIcon = "circle";
    view._normalMoneyIcon = "coin";
    view._grayMoneyIcon = "ring";
    node.SetActive(true);

    // One short of the price of 22, so that adding a single coin later crosses the limit exactly.
    store.SetInt("IntDataValue Money", 21);
    // Price, whether a further level exists, level, present value and next value: the gain shown
    // is 15 - 10 = 5, and level 3 fills three of the five pips.
    view.SetData(22, true, 3, 10, 15);
    EXPECT_EQ(view._currentLevelValue->GetText(), "LEVEL 3");
    EXPECT_EQ(view._currentStatValue->GetText(), "10");
    EXPECT_EQ(view._nextStatValue->GetText(), "(+5)");
    EXPECT_EQ(view._priceValue->GetText(), "22");
    int filled = 0;
    for (const auto& pip : view._progressIndicators) filled += pip->SpriteName() == "circle" ? 1 : 0;
    EXPECT_EQ(filled, 3);
    EXPECT_FALSE(view.BuyButton()->Interactable()) << "21 money";
    EXPECT_EQ(view._moneyImage->SpriteName(), "ring");
    // SetData is not called again, so the card has to notice the change of money itself.
    ResourceHandler::AddResource(Enums::ResourceType::Money, 1, false, {});
    EXPECT_TRUE(view.BuyButton()->Interactable()) << "22 money: re-checked on the change";
    EXPECT_EQ(view._moneyImage->SpriteName(), "coin");

    // Ample money leaves the missing next level as the only reason for the button to refuse.
    ResourceHandler::AddResource(Enums::ResourceType::Money, 1000, false, {});
    view.SetData(99, false, 5, 30, 30);
    EXPECT_EQ(view._nextStatValue->GetText(), "");
    EXPECT_FALSE(buy.ActiveSelf());
    EXPECT_TRUE(view._hasNoUpgradeContainer->ActiveSelf());
    EXPECT_FALSE(view.BuyButton()->Interactable()) << "at the top, whatever the money";
}

TEST_F(WindowTest, TheWavesBarShowsAMarkerPerWaveAndLightsTheWavesThatHaveCome) {
    // Must come before the marker is instantiated, because the template names its components by
    // type.
    game::RegisterGameComponents();
    rt.Service<engine::TemplateLibrary>().Add("test/Marker", nlohmann::json::parse(R"({"name": "Marker",
        "components": [{"type": "RectTransform"}, {"type": "Image", "_sprite": "wave_empty"},
                       {"type": "WaveProgressElement", "_activateSprite": "wave", "_deactivateSprite": "wave_empty"}]})"),
                                              "test");
    engine::Node& node = canvas.GetNode().CreateChild("Waves");
    node.AddComponent<engine::RectTransform>();
    auto& bar = node.AddComponent<UI::WavesProgressBar>();
    bar._elementTemplate = "test/Marker";
    // Hidden markers are left out, so the count can be lower than ElementCount.
    auto markers = [&](const char* sprite) {
        int n = 0;
        for (std::size_t i = 0; i < bar.ElementCount(); ++i) {
            const engine::Node& marker = bar.Element(i)->GetNode();
            n += marker.ActiveSelf() && marker.GetComponent<engine::Image>()->SpriteName() == sprite;
        }
        return n;
    };
    // The wave system's index of the wave that has just come, and the markers lit by it.
    const std::pair<int, int> cases[] = {{-1, 0}, {0, 1}, {2, 3}, {4, 5}, {9, 5}};
    // The lit count is the index plus one, held to the number of markers: -1 lights none, 2 lights
    // three, and 9 would give ten but stops at 5. Initialize runs for each case, so markers lit by
    // the previous one must go out again.
    for (const auto& [wave, lit] : cases) {
        bar.Initialize(5);
        ASSERT_EQ(bar.ElementCount(), 5u);
        EXPECT_EQ(markers("wave_empty"), 5) << "every marker shown unlit at the start";
        bar.SetCurrentWave(wave);
        EXPECT_EQ(markers("wave"), lit) << "wave " << wave;
        EXPECT_EQ(markers("wave_empty"), 5 - lit) << "wave " << wave;
    }
    bar.HideAll();
    EXPECT_EQ(markers("wave") + markers("wave_empty"), 0);
    // A later level with fewer waves reuses the first markers, unlit.
    bar.Initialize(3);
    // The bar keeps its five elements and hides the two it does not need, so the element count
    // does not tell how many waves the level has.
    EXPECT_EQ(bar.ElementCount(), 5u);
    EXPECT_EQ(markers("wave_empty"), 3);
}

}  // namespace
