// The tutorial's pointing hand as the game scene lays it out: it points at a real element while
// the game is frozen (the stages themselves are done, so only this test moves the hand).
#include <gtest/gtest.h>

#include "engine/runtime/Node.h"
#include "engine/runtime/TimeScaleOwner.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/tutorial/TimeScaler.h"
#include "game/tutorial/TutorialLocator.h"
#include "game/ui/HandUI.h"
#include "tests/game/ui/GameBoot.h"
#include "tests/support/TempDir.h"
#include "tests/support/TutorialStages.h"

namespace uitest {
namespace {

TEST(TutorialHandTest, TheSceneHandTapsOnAnElementWhileFrozen) {
    testsupport::TempDir dir;
    {
        engine::KeyValueStore store(dir.Path() / "progress.db");
        testsupport::SaveTutorialStagesDone(store);
        store.Flush();
    }
    GameBoot game(dir.Path() / "progress.db");
    game.Frames(2);
    EXPECT_TRUE(Tutorial::TutorialLocator::FirstStage().Value());
    Tutorial::TimeScaler* scaler = Tutorial::TimeScaler::Instance();
    UI::HandUI* hand = UI::HandUI::Instance();
    ASSERT_TRUE(scaler && hand);
    ASSERT_TRUE(hand->_tutorialHandImage && hand->_tutorialHandCanvas && hand->_tutorialTapCanvas);

    scaler->SetStopTime();
    game.Seconds(0.6f);
    EXPECT_EQ(engine::TimeScaleOwner::Composed(), 0.0f);
    engine::Node* target = game.Find("Hud/Money");
    ASSERT_NE(target, nullptr);
    UI::HandUI::TapAtTarget(*target, UI::HandUI::Space::UI, 1);
    game.Seconds(0.3f + 0.35f + 0.1f);
    EXPECT_EQ(hand->_tutorialHandCanvas->Alpha(), 1.0f) << "shown on real time";
    const auto* rect = hand->GetNode().GetComponent<engine::RectTransform>();
    EXPECT_NEAR(rect->PivotOnScreen().x, game.Centre("Hud/Money").x, 2.0f);
    UI::HandUI::Stop();
    scaler->SetNormalScale();
    game.Seconds(0.6f);
    EXPECT_EQ(engine::TimeScaleOwner::Get(Tutorial::TimeScaler::kSource), 1.0f);
}

}  // namespace
}  // namespace uitest
