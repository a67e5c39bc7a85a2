// The tutorial's speed changes, holes, texts and tapping hands, which must keep moving while the
// game is frozen.
#include <gtest/gtest.h>

#include "engine/input/Screen.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/TimeScaleOwner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HighlightOverlay.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiNodes.h"
#include "game/tutorial/CutoutMaskUI.h"
#include "game/tutorial/HandTapComponent.h"
#include "game/tutorial/ShowElementHole.h"
#include "game/tutorial/TimeScaler.h"
#include "game/tutorial/TutorialText.h"
#include "game/tutorial/TutorialUIHand.h"

namespace {

using Tutorial::TimeScaler;

// The time scale is static and outlives a test, so it is cleared on both sides. The constructor's
// reset runs before a derived fixture adds its own members, and the destructor's runs while the
// runtime still exists.
struct PresentationTest : ::testing::Test {
    PresentationTest() { engine::TimeScaleOwner::Reset(); }
    ~PresentationTest() override { engine::TimeScaleOwner::Reset(); }

    void Seconds(float s) {
        // Adding 0.5 rounds to the nearest step: 0.35 s gives 21 steps even if the product comes
        // out just below 21.
        for (int i = 0, n = static_cast<int>(s * 60 + 0.5f); i < n; ++i) rt.Step(1.0f / 60);
    }

    engine::Runtime rt;
    engine::Scene& scene = rt.Scenes().CreateScene("Game");
    engine::Canvas& canvas = engine::AddCanvasNode(scene, "Tutorial");
};

struct TimeScalerTest : PresentationTest {
    TimeScaler& scaler = scene.CreateNode("TimeScaler").AddComponent<TimeScaler>();
};

TEST_F(TimeScalerTest, FreezeReachesZeroOnRealTimeAndReturnsToTheSpeedBefore) {
    engine::TimeScaleOwner::Set("speed", 2);
    scaler.SetTimeScale(1.5f);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(TimeScaler::CurrentScale(), 1.5f);
    // 0.6 s outlasts the change and 0.2 s cuts it short. Both must lead back to 1.5, the scale
    // before the stop, not to the one reached halfway; with the other source at 2 that makes 3.
    for (float stopFor : {0.6f, 0.2f}) {  // the stop finished, or still running
        scaler.SetStopTime();
        Seconds(stopFor);
        if (stopFor > 0.5f) {
            EXPECT_EQ(engine::Time::TimeScale(), 0.0f) << "a real-time freeze reaches 0 exactly";
        }
        scaler.SetNormalScale();
        Seconds(0.6f);
        EXPECT_FLOAT_EQ(TimeScaler::CurrentScale(), 1.5f);
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 3.0f) << "the other sources' factors are kept";
    }
}

TEST_F(TimeScalerTest, ANewChangeTakesOverFromTheSpeedReached) {
    scaler.SetStopTime();
    Seconds(0.2f);
    const float reached = TimeScaler::CurrentScale();
    // Strictly between 0 and 1 means the stop is still running; at either end the checks below
    // would prove nothing.
    ASSERT_GT(reached, 0.0f);
    ASSERT_LT(reached, 1.0f);
    scaler.SetStopTime();
    EXPECT_FLOAT_EQ(scaler.RememberedScale(), reached) << "a second stop remembers the speed so far";
    rt.Step(1.0f / 60);
    scaler.SetTimeScale(1.5f);
    const float from = TimeScaler::CurrentScale();
    rt.Step(1.0f / 60);
    EXPECT_GT(TimeScaler::CurrentScale(), from) << "continues smoothly, not from 0";
    // The scale is below 1 here, so a jump straight to 1.5 would be over 0.5 in one step.
    EXPECT_LT(TimeScaler::CurrentScale() - from, 0.2f);
}

TEST_F(TimeScalerTest, RestartAndDestroyingUnfreezeAtOnce) {
    scaler.SetStopTime();
    Seconds(0.6f);
    scaler.RestartTime();
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    // Waits longer than the stop needs, giving a tween left running the chance to write its 0.
    Seconds(0.6f);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f) << "the stopped tween does not come back";
    scaler.SetStopTime();
    Seconds(0.6f);
    rt.Destroy(scaler.GetNode());
    // The step lets the destruction go through. The scaler reference is dead from here on, so only
    // static calls follow.
    rt.Step(1.0f / 60);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f) << "leaving the scene never leaves the game frozen";
    EXPECT_EQ(TimeScaler::Instance(), nullptr);
}

// A hand with a tap ring, faded by a group, as the content lays it out.
struct HandTest : PresentationTest {
    // Puts the group, the tap component and the hand on one node, with the finger and the ring as
    // its children. The references are filled in here, before the caller's first step, and the
    // template serves the hand with and without a caption.
    template <class Hand>
    Hand& MakeHand() {
        engine::RectTransform& root = engine::AddUiNode(canvas.GetNode(), "Hand");
        root.SetSizeDelta({200, 200});
        auto& group = root.GetNode().AddComponent<engine::CanvasGroup>();
        auto& tap = root.GetNode().AddComponent<Tutorial::HandTapComponent>();
        tap._handRect = &engine::AddUiNode(root.GetNode(), "Finger");
        tap._circleRect = &engine::AddUiNode(root.GetNode(), "Ring");
        auto& hand = root.GetNode().AddComponent<Hand>();
        hand._scrollComponent = &tap;
        hand._canvasGroup = &group;
        return hand;
    }
    static float Scale(const engine::Ref<engine::RectTransform>& r) { return r->GetNode().LocalScale().x; }
};

TEST_F(HandTest, TapsOnRealTimeWhileFrozenAndStaysClosedOnceHidden) {
    auto& hand = MakeHand<Tutorial::TutorialUIHand>();
    auto& tap = *hand._scrollComponent;
    rt.Step(1.0f / 60);
    EXPECT_EQ(hand._canvasGroup->Alpha(), 0.0f);
    EXPECT_EQ(Scale(tap._circleRect), 0.0f);
    engine::TimeScaleOwner::Set("tutorial", 0);
    hand.Show({540, 960});
    // The parts add up to 0.8 s, or 48 steps, all of them with the time scale at 0.
    Seconds(0.25f + 0.35f + 0.2f);  // grown, pressed, the ring coming up
    EXPECT_EQ(hand._canvasGroup->Alpha(), 1.0f);
    EXPECT_NEAR(Scale(tap._handRect), 0.75f, 1e-4f);
    EXPECT_GT(Scale(tap._circleRect), 0.5f);
    EXPECT_TRUE(tap.IsTapping());

    hand.Hide();
    Seconds(0.3f);
    EXPECT_FALSE(tap.IsTapping());
    EXPECT_EQ(Scale(tap._handRect), 0.0f);
    EXPECT_EQ(Scale(tap._circleRect), 0.0f);
    EXPECT_EQ(hand._canvasGroup->Alpha(), 0.0f);
    // Hide() closed this hand for good, so a later Show() changes neither the group nor the
    // tapping.
    hand.Show({0, 0});
    Seconds(0.3f);
    EXPECT_TRUE(hand.IsClosed());
    EXPECT_EQ(hand._canvasGroup->Alpha(), 0.0f) << "a hidden hand stays hidden";
    EXPECT_FALSE(tap.IsTapping());
}

TEST_F(HandTest, CaptionFadesInEvenWhenTheHandIsClosed) {
    auto& hand = MakeHand<Tutorial::TutorialUIHandWithText>();
    engine::RectTransform& caption = engine::AddUiNode(canvas.GetNode(), "Caption");
    hand._text = &caption.GetNode().AddComponent<engine::CanvasGroup>();
    hand._text->SetAlpha(0);
    rt.Step(1.0f / 60);
    // Hiding before the first show closes the hand, which leaves the caption as the one thing
    // Show() can still bring up.
    hand.Hide();
    EXPECT_EQ(hand._text->Alpha(), 0.0f);
    hand.Show({540, 960});
    Seconds(0.3f);
    EXPECT_EQ(hand._text->Alpha(), 1.0f);
    EXPECT_EQ(hand._canvasGroup->Alpha(), 0.0f);
    hand.Hide();
    rt.Step(1.0f / 60);
    EXPECT_EQ(hand._text->Alpha(), 0.0f) << "the caption goes at once";
}

TEST_F(HandTest, HandAndTextShownFirstOnASmallScreenSitOnTheirPoint) {
    engine::Screen::SetSize(540, 960);  // half the reference: the canvas scales by 0.5
    auto& hand = MakeHand<Tutorial::TutorialUIHand>();
    // The corner anchor checks that the placement allows for where a panel is anchored.
    engine::RectTransform& panel = engine::AddUiNode(canvas.GetNode(), "Text", {1, 0}, {1, 0});
    panel.SetSizeDelta({560, 160});
    auto& text = panel.GetNode().AddComponent<Tutorial::TutorialText>();
    text._text = &panel.GetNode().AddComponent<engine::CanvasGroup>();
    // As the layout ships them: switched off, so never laid out before their first show.
    hand.GetNode().SetActive(false);
    panel.GetNode().SetActive(false);
    rt.Step(1.0f / 60);

    // At a canvas scale of 0.5 this pixel lies at {800, 600} in canvas units, so a missing
    // conversion would put both far outside the half-pixel tolerance.
    const engine::Vector2 point{400, 300};
    hand.Show(point);
    text.Show(point);
    Seconds(0.3f);
    for (engine::RectTransform* rect : {hand.GetNode().GetComponent<engine::RectTransform>(), &panel}) {
        EXPECT_NEAR(rect->PivotOnScreen().x, point.x, 0.5f) << rect->GetNode().Name();
        EXPECT_NEAR(rect->PivotOnScreen().y, point.y, 0.5f) << rect->GetNode().Name();
    }
    // The screen size is static, so later tests need it put back. The checks above are not fatal,
    // so this line is reached even when they fail.
    engine::Screen::Reset();
}

TEST_F(PresentationTest, HoleAndTextFadeOverTheirTargetWhileFrozen) {
    engine::RectTransform& energy = engine::AddUiNode(canvas.GetNode(), "EnergyText", {0, 0}, {0, 0});
    // With the pivot in the middle, PivotOnScreen() is the centre of the target, which the hole is
    // compared with.
    energy.SetPivot({0.5f, 0.5f});
    energy.SetAnchoredPosition({200, 150});
    energy.SetSizeDelta({240, 90});

    engine::RectTransform& dim = engine::AddUiNode(canvas.GetNode(), "Dim", {0, 0}, {1, 1});
    dim.SetSizeDelta({0, 0});
    auto& group = dim.GetNode().AddComponent<engine::CanvasGroup>();
    group.SetAlpha(0);
    auto& mask = dim.GetNode().AddComponent<Tutorial::CutoutMaskUI>();
    engine::RectTransform& holeRect = engine::AddUiNode(dim.GetNode(), "Hole", {0, 0}, {0, 0});
    holeRect.SetSizeDelta({300, 150});
    auto& hole = holeRect.GetNode().AddComponent<Tutorial::ShowElementHole>();
    hole._canvasGroup = &group;
    rt.Step(1.0f / 60);  // laid out
    // The overlay takes the hole's rectangle as its target, so the cut follows that node, not the
    // text being framed.
    mask.Overlay().SetTarget(&holeRect);

    engine::TimeScaleOwner::Set("tutorial", 0);
    hole.Show(energy, 0.35f);
    // Slightly longer than the 0.35 s fade, which has to run on real time with the scale at 0.
    Seconds(0.4f);
    EXPECT_EQ(group.Alpha(), 1.0f);
    const engine::Rect cut = mask.Overlay().HoleRect();
    const engine::Vector2 centre = energy.PivotOnScreen();
    EXPECT_NEAR(cut.x + cut.width / 2, centre.x, 0.5f);
    EXPECT_NEAR(cut.y + cut.height / 2, centre.y, 0.5f);
    EXPECT_GT(cut.width, energy.ScreenRect().width) << "the hole is larger than the text it frames";

    hole.Hide(0.35f);
    Seconds(0.4f);
    EXPECT_EQ(group.Alpha(), 0.0f);
    // Hiding ends with the dim node switched off, not just transparent.
    EXPECT_FALSE(dim.GetNode().ActiveSelf());

    engine::RectTransform& panel = engine::AddUiNode(canvas.GetNode(), "Text");
    auto& text = panel.GetNode().AddComponent<Tutorial::TutorialText>();
    text._text = &panel.GetNode().AddComponent<engine::CanvasGroup>();
    text._text->SetAlpha(0);
    rt.Step(1.0f / 60);
    text.Show(centre);
    Seconds(0.3f);
    EXPECT_EQ(text._text->Alpha(), 1.0f);
    EXPECT_NEAR(panel.PivotOnScreen().x, centre.x, 0.5f);
    text.Hide();
    Seconds(0.3f);
    EXPECT_EQ(text._text->Alpha(), 0.0f);
}

}  // namespace
