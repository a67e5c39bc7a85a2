/*
 * Turns screen state into input: a wait polls the booted game one frame at a time until an overlay
 * or window shows, and only then is its place on screen read and pressed. The shared game
 * reference carries all state between calls, so order matters: a drawing area is expected after
 * its card is tapped, and a win needs a level already running. Winning is the one shortcut, since
 * enemies are damaged directly through their list instead of by play.
 */
#include "tests/game/tutorial/TutorialDriver.h"

#include <gtest/gtest.h>

#include "engine/runtime/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HighlightOverlay.h"
#include "game/gameplay/entities/Enemy.h"

namespace tutorialtest {

namespace {

// Null for a missing node, a node without a CanvasGroup, an inactive parent or an alpha below 1,
// so an overlay still fading in at 0.9 does not count as shown.
const engine::CanvasGroup* ShownGroup(const uitest::GameBoot& game, const std::string& path) {
    engine::Node* node = game.Find(path);
    const auto* group = node ? node->GetComponent<engine::CanvasGroup>() : nullptr;
    return group && node->ActiveInHierarchy() && group->Alpha() >= 1.0f ? group : nullptr;
}

}  // namespace

bool TutorialDriver::HoleShown(const std::string& name) const {
    return ShownGroup(game_, "TutorialLayout/" + name) != nullptr;
}

bool TutorialDriver::TextShown(const std::string& name) const {
    return ShownGroup(game_, "TutorialLayout/" + name) != nullptr;
}

engine::Rect TutorialDriver::HoleOf(const std::string& name) const {
    engine::Node* node = game_.Find("TutorialLayout/" + name);
    const auto* overlay = node ? node->GetComponent<engine::HighlightOverlay>() : nullptr;
    return overlay ? overlay->HoleRect() : engine::Rect{};
}

bool TutorialDriver::TapHole(const std::string& name) {
    if (!Until([&] { return HoleShown(name); })) {
        ADD_FAILURE() << "the hole " << name << " never opened";
        return false;
    }
    game_.TapAt(HoleOf(name).Center());
    return true;
}

int TutorialDriver::DrawInHole(const std::string& name) {
    if (!Until([&] { return HoleShown(name); })) {
        ADD_FAILURE() << "the hole " << name << " never opened";
        return 0;
    }
    int strokes = 0;
    // The hole is measured anew for each stroke. Eight strokes is the cap, so a result of 8 can
    // also mean that the hole is still open.
    for (; strokes < 8 && HoleShown(name); ++strokes) {
        const engine::Rect hole = HoleOf(name);
        const float y = hole.y + hole.height / 2;
        // A hole at x 100 and 200 wide is stroked from 130 to 270, in 20 moves of 7 pixels.
        const float left = hole.x + hole.width * 0.15f, right = hole.x + hole.width * 0.85f;
        game_.Press({left, y});
        for (int i = 1; i <= 20; ++i) game_.MoveTo({left + (right - left) * i / 20.0f, y});
        game_.Release({right, y});
        // Half a second of frames at 60 a second, so the stroke can take effect before the loop
        // looks at the hole again.
        game_.Frames(30);
    }
    return strokes;
}

void TutorialDriver::CardAndDraw(const std::string& area) {
    ASSERT_TRUE(TapHole("CardHole"));
    EXPECT_GT(DrawInHole(area), 0);
}

void TutorialDriver::FirstStage() {
    for (const char* area : {"FenceArea", "MeleeArea", "ArcherArea"}) CardAndDraw(area);
    ASSERT_TRUE(Until([&] { return TextShown("EnergyText"); }, 10));
    // Only meaningful after the wait above: before the text has come up, this condition would hold
    // at once.
    ASSERT_TRUE(Until([&] { return !TextShown("EnergyText"); }, 10));
}

void TutorialDriver::Play() {
    ASSERT_TRUE(Until([&] { return game_.Visible("GameWindow"); }, 10));
    game_.Tap("GameWindow/Content/Play");
}

void TutorialDriver::WinAndContinue() {
    const int wins = game_.Wins();
    const bool won = Until(
        [&] {
            // The predicate runs before every frame, so enemies that spawn later are hit too.
            for (Gameplay::Entities::Enemy* enemy : Gameplay::Entities::Enemy::List)
                if (!enemy->IsDead() && enemy->GetNode().ActiveInHierarchy()) enemy->TakeDamage(100000);
            return game_.Wins() > wins;
        },
        300);
    ASSERT_TRUE(won) << "the level was not won";
    const int loads = game_.Loads();
    const bool next = Until(
        [&] {
            for (const char* button :
                 {"VictoryWindow/Content/Panel/Button", "FriendlyUnlockWindow/Content/Button",
                  "EnemyUnlockWindow/Content/Button"}) {
                // The first path segment is the window itself:
                // "VictoryWindow/Content/Panel/Button" gives "VictoryWindow".
                const std::string window = std::string(button).substr(0, std::string(button).find('/'));
                if (game_.Visible(window)) game_.Tap(button);
            }
            return game_.Loads() > loads && game_.Visible("GameWindow");
        },
        60);
    ASSERT_TRUE(next) << "the next level did not load";
}

}  // namespace tutorialtest
