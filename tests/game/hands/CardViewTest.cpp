// The card view's states (each entered once), its clicks and the energy gauge.
#include <gtest/gtest.h>

#include "engine/runtime/Node.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Scene.h"
#include "engine/tween/TweenManager.h"
#include "game/ui/cards/CardView.h"
#include "game/ui/hands/EnergyView.h"

namespace {

using UI::Cards::CardView;
using UI::Cards::CardViewState;

// Members are initialized from top to bottom, and each needs the one before: the runtime makes the
// scene, the scene makes the card.
struct CardViewTest : ::testing::Test {
    engine::Runtime rt;
    engine::Scene& scene = rt.Scenes().CreateScene("Game");
    CardView& view = scene.CreateNode("Card").AddComponent<CardView>();
    void Frames(int n) {
        // Each step is 1/60 s, so 30 frames are half a second.
        for (int i = 0; i < n; ++i) rt.Step(1.0f / 60);
    }
};

TEST_F(CardViewTest, StatesAnimateOnceAndBlockingStopsClicks) {
    int clicks = 0;
    view.OnClick.Subscribe([&](CardView&) { ++clicks; });
    view._selectedBackground = "sel";
    view.Select();
    // Counted after the first Select, so only tweens started by the second one would change it.
    const std::size_t tweens = engine::Tweens().ActiveCount();
    view.Select();
    EXPECT_EQ(engine::Tweens().ActiveCount(), tweens) << "entering the same state plays nothing";
    Frames(30);
    EXPECT_NEAR(view.GetNode().LocalScale().x, 1.1f, 1e-4f);
    EXPECT_EQ(view.BackgroundSprite(), "sel");

    view.Block();
    view.Click();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(view.BackgroundColor(), (engine::Color{0.5f, 0.5f, 0.5f, 1})) << "no sprite: plain grey";
    // Leaving the blocked state makes clicks count again: only the second of the two clicks is
    // recorded.
    view.Unselect();
    view.Click();
    EXPECT_EQ(clicks, 1);
    // 12 frames, or 0.2 s, are enough to shrink back from 1.1.
    Frames(12);
    EXPECT_NEAR(view.GetNode().LocalScale().x, 1.0f, 1e-4f);

    // The card was already Unselected. Initialize resets the state to None, without which the next
    // Unselect would be taken for a repeat and skipped.
    view.Initialize("icon", 7, nullptr);
    EXPECT_EQ(view.State(), CardViewState::None);
    EXPECT_EQ(view.CostText(), "7");
    view.Unselect();
    EXPECT_EQ(view.State(), CardViewState::Unselected) << "applied again after Initialize";
}

TEST_F(CardViewTest, EnergyGaugeShowsAmountOverMaximum) {
    auto& gauge = scene.CreateNode("Energy").AddComponent<UI::Hands::EnergyView>();
    gauge.SetMaxAmount(10);
    gauge.SetAmount(3);
    EXPECT_EQ(gauge.AmountText(), "3/10");
    EXPECT_FLOAT_EQ(gauge.Fill(), 0.3f);
    // Amount and maximum are both 0 here, so a plain division would give 0/0.
    gauge.SetMaxAmount(0);
    gauge.SetAmount(0);
    EXPECT_EQ(gauge.Fill(), 0.0f) << "a zero maximum shows an empty gauge, not NaN";
}

}  // namespace
