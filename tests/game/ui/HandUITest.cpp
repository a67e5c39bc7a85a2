// The pointing hand's looping sequences: their lengths, their moves and that they run while frozen.
#include <gtest/gtest.h>

#include "engine/runtime/Node.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/TimeScaleOwner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiNodes.h"
#include "game/ui/HandUI.h"

namespace {

using UI::HandUI;

// The members at the bottom are initialised before the constructor body, each from the one above
// it: runtime, scene, canvas, rect, hand. Reordering them would use a reference before it is
// bound.
struct HandUITest : ::testing::Test {
    HandUITest() {
        engine::TimeScaleOwner::Reset();
        hand._tutorialHandImage =
            &engine::AddUiNode(rect.GetNode(), "Image").GetNode().AddComponent<engine::Image>();
        hand._tutorialHandCanvas = &rect.GetNode().AddComponent<engine::CanvasGroup>();
        hand._tutorialTapCanvas =
            &engine::AddUiNode(rect.GetNode(), "Tap").GetNode().AddComponent<engine::CanvasGroup>();
        rt.Step(1.0f / 60);
    }
    // The time scale is shared by the process, so a test that froze it must not leave the next one
    // frozen.
    ~HandUITest() override { engine::TimeScaleOwner::Reset(); }
    void Seconds(float s) {
        // Rounds to the nearest frame, so a product just under a whole number doesn't lose one:
        // 1.45 s gives 87 frames.
        for (int i = 0, n = static_cast<int>(s * 60 + 0.5f); i < n; ++i) rt.Step(1.0f / 60);
    }
    float HandAlpha() const { return hand._tutorialHandCanvas->Alpha(); }

    engine::Runtime rt;
    engine::Scene& scene = rt.Scenes().CreateScene("Game");
    engine::Canvas& canvas = engine::AddCanvasNode(scene, "HandCanvas");
    engine::RectTransform& rect = engine::AddUiNode(canvas.GetNode(), "Hand", {0, 0}, {0, 0});
    HandUI& hand = rect.GetNode().AddComponent<HandUI>();
};

TEST_F(HandUITest, OneCycleLastsTheSumOfItsSteps) {
    struct Case {
        const char* what;
        void (*start)();
        float seconds;
    };
    // The rows agree with each other: a tap adds 1.1 s, so two taps add 2.2 to the 1.95 of a move,
    // and one tap turns 1.15 into 2.25.
    const Case cases[] = {
        {"move",
         [] {
             HandUI::MoveToTarget({0, 0, 0}, {100, 100, 0}, HandUI::Space::UI);
         },
         1.95f},
        {"move and tap twice",
         [] {
             HandUI::MoveToTargetAndTap({0, 0, 0}, {100, 100, 0}, HandUI::Space::UI, 2);
         },
         1.95f + 2.2f},
        {"no taps",
         [] {
             HandUI::TapAtTarget({50, 50, 0}, HandUI::Space::UI, 0);
         },
         1.15f},
        {"one tap",
         [] {
             HandUI::TapAtTarget({50, 50, 0}, HandUI::Space::UI, 1);
         },
         2.25f},
    };
    for (const Case& c : cases) {
        c.start();
        EXPECT_NEAR(hand.HandSequence().Duration(false), c.seconds, 1e-4f) << c.what;
        HandUI::Stop();
        EXPECT_FALSE(hand.IsAnimating()) << c.what;
    }
}

TEST_F(HandUITest, MovesAndTapsWhileTheGameIsFrozenAndLoops) {
    // With the scale at 0, progress below proves that the hand runs on unscaled time.
    engine::TimeScaleOwner::Set("tutorial", 0);
    HandUI::MoveToTargetAndTap({100, 200, 0}, {700, 900, 0}, HandUI::Space::UI, 1);
    Seconds(2.0f / 60);  // started, then laid out
    EXPECT_NEAR(rect.PivotOnScreen().x, 100, 0.5f);
    // 1.45 s in all, which ends with the hand opaque and resting on the target before the press.
    Seconds(0.3f + 0.35f + 0.7f + 0.1f);
    EXPECT_EQ(HandAlpha(), 1.0f);
    EXPECT_NEAR(rect.PivotOnScreen().x, 700, 0.5f);
    EXPECT_NEAR(rect.PivotOnScreen().y, 900, 0.5f);
    Seconds(0.4f);  // pressed
    EXPECT_NEAR(hand._tutorialHandImage->GetNode().LocalScale().x, 0.7f, 1e-3f);
    // One cycle lasts 1.95 + 1.1 = 3.05 s. About 3.18 s have passed by now, so the hand is in its
    // second cycle and back at x = 100.
    Seconds(0.7f + 0.4f + 0.2f);  // released, gone, the next cycle warped back
    EXPECT_NEAR(rect.PivotOnScreen().x, 100, 0.5f) << "the sequence loops from its start";
    EXPECT_TRUE(hand.IsAnimating());

    // Pause hides the hand but keeps the sequence, which is why Restart can play it again; after
    // Stop it no longer counts as animating.
    HandUI::Pause();
    Seconds(0.3f);
    EXPECT_EQ(HandAlpha(), 0.0f);
    EXPECT_FALSE(hand.HandSequence().IsPlaying());
    HandUI::Restart();
    EXPECT_TRUE(hand.HandSequence().IsPlaying());
    HandUI::Stop();
    Seconds(0.3f);
    EXPECT_FALSE(hand.IsAnimating());
    EXPECT_EQ(HandAlpha(), 0.0f);
}

}  // namespace
