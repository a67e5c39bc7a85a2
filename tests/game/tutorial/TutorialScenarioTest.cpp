// A new player taught by the tutorial on the real game, from a fresh install: the first level's
// cards tapped and drawn while the game is frozen, the deck hint on the second level, the energy
// upgrade on the first upgrade window. Also with a restart in the middle of the first stage and
// with the game quit and launched again between stages.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/abilities/DrawObstaclesAbility.h"
#include "game/gameplay/abilities/DrawUnitsAbility.h"
#include "game/gameplay/cards/ICard.h"
#include "game/gameplay/entities/Unit.h"
#include "game/gameplay/level/GameLevelSystem.h"
#include "game/gameplay/level/Level.h"
#include "game/infrastructure/LevelManagerBase.h"
#include "game/progression/ResourceHandler.h"
#include "game/progression/Statistics.h"
#include "game/tutorial/TimeScaler.h"
#include "game/tutorial/TutorialHint.h"
#include "game/ui/HandUI.h"
#include "game/ui/MyButton.h"
#include "game/ui/cards/CardView.h"
#include "game/ui/hands/HandView.h"
#include "tests/game/tutorial/TutorialDriver.h"
#include "tests/support/TempDir.h"
#include "tests/support/TutorialStages.h"

namespace tutorialtest {
namespace {

using Action = Tutorial::TutorialHint::Action;
using uitest::GameBoot;

// Edges count as inside: for x 10 and width 100, both 10 and 110 pass.
bool Inside(const engine::Rect& r, engine::Vector2 p) {
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

// A line the log must show: exact, or with one '*' standing for any text.
bool Matches(const std::string& line, const std::string& expected) {
    // Only the first star is a wildcard; a second one would have to appear in the line as it is.
    const std::size_t star = expected.find('*');
    if (star == std::string::npos) return line == expected;
    const std::string head = expected.substr(0, star), tail = expected.substr(star + 1);
    // The length check keeps head and tail from sharing characters. "Drawed units amount" has 19
    // characters, but the head "Drawed " and the tail " units amount" need 20, so it does not
    // match "Drawed * units amount", while "Drawed 5 units amount" does.
    return line.size() >= head.size() + tail.size() && line.compare(0, head.size(), head) == 0 &&
           line.compare(line.size() - tail.size(), tail.size(), tail) == 0;
}

// `expected` appears in the log in this order (other lines may come between).
void ExpectInOrder(const engine::LogCapture& log, const std::vector<std::string>& expected) {
    // The position carries over from one expected line to the next and never goes back, which is
    // what enforces the order.
    std::size_t at = 0;
    for (const std::string& want : expected) {
        while (at < log.Lines().size() && !Matches(log.Lines()[at].text, want)) ++at;
        ASSERT_LT(at, log.Lines().size()) << "missing, or out of order: \"" << want << "\"";
        // Steps past the matched line, so one log line cannot satisfy two entries, such as the two
        // "Drawed * units amount" of the first stage.
        ++at;
    }
}

// The first four entries are what a restart logs again. The scenario test slices them off by
// position, so a line added among them must change that count too.
std::vector<std::string> FirstStageLines() {
    return {"Level Level01 finded",
            "Analytics - Funnel: Started",
            "System Waves finded",
            "Enemies spawned",
            "Analytics - Funnel: FenceCardSelected",
            "Card clicked",
            "Drawed * obstacles amount",
            "Analytics - Funnel: FenceCardUsed",
            "Melee Card finded",
            "Analytics - Funnel: MeleeCardSelected",
            "Drawed * units amount",
            "Analytics - Funnel: MeleeCardUsed",
            "Archer Card finded",
            "Analytics - Funnel: ArcherCardSelected",
            "Drawed * units amount",
            "Analytics - Funnel: ArcherCardUsed",
            "Analytics - Funnel: EnergyPopupShowed",
            "FirstStageComplete"};
}

// What interrupts the scenario: nothing, a restart once the first wave has spawned, or a fresh
// launch on the same saved progress before the second and before the third stage.
enum class Variant { Straight, RestartInFirstStage, RelaunchBetweenStages };

// Holds one player's progress across several launches. The store file and the log capture outlive
// each game, so a relaunch resumes from what was saved and the log keeps the lines of all
// launches. The stage helpers stop at their own fatal failures only, so a test has to look at
// HasFatalFailure before it builds on them.
class TutorialGame : public ::testing::Test {
protected:
    std::filesystem::path StoreFile() const { return dir.Path() / "progress.db"; }
    // Progress saved before the launch: the first `stagesDone` stages, the player level, money.
    void Seed(int stagesDone, int playerLevel, int money) {
        // Call this before Launch. The store is local, so it is flushed and closed before the game
        // opens the same file.
        engine::KeyValueStore store(StoreFile());
        testsupport::SaveTutorialStagesDone(store, stagesDone);
        store.SetInt("Level", playerLevel);
        store.SetInt("IntDataValue Money", money);
        store.Flush();
    }
    void Launch() {
        // The old game has to be gone before the new one is built; a plain assignment would
        // construct the second on the same store file while the first still had it open.
        game.reset();
        game = std::make_unique<GameBoot>(StoreFile());
        // The driver keeps a reference to its game, so each launch needs a new one.
        driver = std::make_unique<TutorialDriver>(*game);
    }
    Tutorial::TutorialHint Hint() const { return Tutorial::CurrentTutorialHint(game->Runtime().Scenes()); }
    // Needs a launched game with the hand panel in its scene, as the lookup is used without a null
    // check.
    UI::Hands::HandView& Hand() const {
        return *game->Find("UI/HandPanel")->GetComponent<UI::Hands::HandView>();
    }
    // The first card in the hand's order whose screen rectangle holds the point, or null when none
    // does; where cards overlap, that order decides.
    UI::Cards::CardView* CardUnder(engine::Vector2 p) const {
        for (const auto& view : Hand().CardViews())
            if (Inside(view->GetNode().GetComponent<engine::RectTransform>()->ScreenRect(), p))
                return view.Get();
        return nullptr;
    }
    // A finished stage is stored as the integer 1 under its prefixed name; a missing key fails the
    // comparison like any other value, as long as the store's default is not 1.
    static bool Saved(engine::KeyValueStore& store, const char* stage) {
        return store.GetInt(std::string("BoolDataValue ") + stage) == 1;
    }

    // What the player sees while the card hole is open: the game frozen, the hand and the hint
    // on the one card that takes taps.
    template <class Ability>
    void ExpectOnlyCardOfKind() {
        ASSERT_TRUE(driver->Until([&] { return driver->HoleShown("CardHole"); }));
        // The check below wants exactly zero, so time is given for the slowdown to finish after
        // the hole has opened.
        game->Seconds(0.6f);
        EXPECT_EQ(engine::Time::TimeScale(), 0.0f) << "frozen while the player picks the card";
        const engine::Rect hole = driver->HoleOf("CardHole");
        UI::Cards::CardView* card = CardUnder(hole.Center());
        ASSERT_NE(card, nullptr);
        ASSERT_NE(card->CardInfo(), nullptr);
        // The card is identified by the type of its ability, not by its name, so a derived ability
        // passes as well.
        EXPECT_NE(dynamic_cast<const Ability*>(&card->CardInfo()->Ability()), nullptr);
        // Checks both directions at once: the framed card must take clicks and every other one
        // must refuse them. In a hand of four, that is one open and three blocked.
        for (const auto& view : Hand().CardViews())
            EXPECT_EQ(view->ClickBlocked(), view.Get() != card) << view->GetNode().Name();
        const auto* hand = UI::HandUI::Instance()->GetNode().GetComponent<engine::RectTransform>();
        EXPECT_TRUE(Inside(hole, hand->PivotOnScreen())) << "the hand points into the hole";
        const Tutorial::TutorialHint hint = Hint();
        EXPECT_EQ(hint.action, Action::Tap);
        EXPECT_TRUE(Inside(hole, hint.from));
    }
    // Checks the drawing step that follows a card tap: the suggested stroke must start and end
    // within the hole, and the level must have drawing switched to constant and limited to bounds.
    void ExpectDrawingHint(const std::string& area) {
        ASSERT_TRUE(driver->Until([&] { return driver->HoleShown(area); }));
        const engine::Rect hole = driver->HoleOf(area);
        const Tutorial::TutorialHint hint = Hint();
        EXPECT_EQ(hint.action, Action::Drag);
        EXPECT_TRUE(Inside(hole, hint.from) && Inside(hole, hint.to));
        EXPECT_TRUE(GameLevelSystem::ConstantDrawing());
        EXPECT_TRUE(GameLevelSystem::Bounds().has_value());
    }

    // The first stage with a look at each step (and a restart from the game window at 1.5x).
    void FirstStageWatched(bool restart) {
        // Waits on the log, which is never cleared between launches, so this suits only the first
        // launch of a test.
        ASSERT_TRUE(driver->Until([&] { return log.Contains("Enemies spawned"); }));
        EXPECT_FLOAT_EQ(Tutorial::TimeScaler::CurrentScale(), 1.5f) << "the first wave comes at 1.5x";
        EXPECT_EQ(Hint().action, Action::Wait);
        if (restart) {
            // Taken before the tap, so that only a load caused by the restart ends the wait.
            const int loads = game->Loads();
            game->Tap("GameWindow/Content/Restart");
            ASSERT_TRUE(driver->Until([&] { return game->Loads() > loads; }, 10));
            // Accepts 0.95 to 1.05, which leaves room for a scale still settling but not for a
            // leftover 1.5.
            EXPECT_NEAR(Tutorial::TimeScaler::CurrentScale(), 1.0f, 0.05f) << "not left at 1.5";
            // Played again from its first step on the new level.
            ASSERT_TRUE(driver->Until([&] { return log.Count("Enemies spawned") == 2; }));
            // The second wave is awaited by count because the line from before the restart is
            // still in the log, and a plain Contains would be true at once.
            EXPECT_FLOAT_EQ(Tutorial::TimeScaler::CurrentScale(), 1.5f);
        }

        ExpectOnlyCardOfKind<Gameplay::Abilities::DrawObstaclesAbility>();
        ASSERT_TRUE(driver->TapHole("CardHole"));
        ExpectDrawingHint("FenceArea");
        EXPECT_GT(driver->DrawInHole("FenceArea"), 0);
        game->Seconds(0.1f);  // the speed change is over; the next freeze is a game second away
        EXPECT_FLOAT_EQ(Tutorial::TimeScaler::CurrentScale(), 1.0f) << "back to normal, not to 1.5";
        // Both drawing limits must be lifted again when the area closes, or they would carry over
        // into normal play.
        EXPECT_FALSE(GameLevelSystem::ConstantDrawing());
        EXPECT_FALSE(GameLevelSystem::Bounds().has_value());

        ExpectOnlyCardOfKind<Gameplay::Abilities::DrawUnitsAbility>();
        // Counted before the card is tapped, so the units already on the field are not credited to
        // the drawing. With 2 there, at least 7 are needed afterwards.
        const std::size_t units = Gameplay::Entities::Unit::List.size();
        ASSERT_TRUE(driver->TapHole("CardHole"));
        ExpectDrawingHint("MeleeArea");
        driver->DrawInHole("MeleeArea");
        EXPECT_GE(Gameplay::Entities::Unit::List.size(), units + 5);
        game->Seconds(0.1f);
        EXPECT_FLOAT_EQ(Tutorial::TimeScaler::CurrentScale(), 1.0f) << "the speed before the freeze";

        // The third card goes through the same tap and draw without the closer look that the first
        // two had.
        driver->CardAndDraw("ArcherArea");
        ASSERT_TRUE(driver->Until([&] { return driver->HoleShown("EnergyHole"); }, 10));
        EXPECT_TRUE(Inside(driver->HoleOf("EnergyHole"), game->Centre("UI/HandPanel/Energy")));
        EXPECT_TRUE(driver->TextShown("EnergyText"));
        EXPECT_EQ(engine::Time::TimeScale(), 1.0f) << "the energy text is read while the game runs";
        ASSERT_TRUE(driver->Until([&] { return log.Contains("FirstStageComplete"); }, 10));

        EXPECT_TRUE(Saved(game->Store(), "FirstStage"));
        EXPECT_EQ(Hint().action, Action::None);
        for (const auto& view : Hand().CardViews()) {
            EXPECT_FALSE(view->ClickBlocked());
            // A tutorial handler left on a card would make this 2 and would still react to clicks
            // in later play.
            EXPECT_EQ(view->OnClick.ListenerCount(), 1u) << "only the hand's own handler is left";
        }
    }

    // Expects the game window of a level that is not yet started, with the first stage done. Ends
    // with the game running at normal speed and the cards free again.
    void SecondStage() {
        driver->Play();
        ASSERT_TRUE(driver->Until([&] { return driver->HoleShown("DeckHole"); }, 10));
        EXPECT_TRUE(Inside(driver->HoleOf("DeckHole"), game->Centre("UI/HandPanel/DeckPreview")));
        EXPECT_TRUE(game->Find("UI/HandPanel/DeckPreview")->ActiveInHierarchy())
            << "the hint frames a card waiting in the deck, not an empty spot";
        EXPECT_TRUE(driver->TextShown("DeckText"));
        // Gives the freeze time to reach exactly zero, and shows that the hint stays up without
        // any tap.
        game->Seconds(1);
        EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
        EXPECT_EQ(Hint().action, Action::Wait);
        for (const auto& view : Hand().CardViews()) EXPECT_TRUE(view->ClickBlocked());
        // No input is sent here: the hint has to end by itself within four seconds of frames.
        ASSERT_TRUE(driver->Until([&] { return log.Contains("SecondStageComplete"); }, 4));
        EXPECT_TRUE(Saved(game->Store(), "SecondStage"));
        game->Seconds(0.6f);
        EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
        for (const auto& view : Hand().CardViews()) EXPECT_FALSE(view->ClickBlocked());
    }

    // Expects the upgrade window open with enough money for energy. Buys it, then starts the next
    // level to show that the player is free to go on.
    void ThirdStage() {
        ASSERT_TRUE(driver->Until([&] { return driver->HoleShown("EnergyBuyHole"); }, 10));
        const std::string upgrade = "GameWindow/Content/Upgrade/";
        EXPECT_TRUE(Inside(driver->HoleOf("EnergyBuyHole"), game->Centre(upgrade + "Energy/Buy")));
        auto interactable = [&](const std::string& path) {
            return game->Find(path)->GetComponent<UI::MyButton>()->Interactable();
        };
        // While the lesson runs, the ways around it are closed: play, exit and the Shelter
        // purchase are disabled, which leaves the energy purchase enabled.
        EXPECT_FALSE(interactable("GameWindow/Content/Play"));
        EXPECT_FALSE(interactable(upgrade + "Exit"));
        EXPECT_FALSE(interactable(upgrade + "Shelter/Buy"));
        EXPECT_TRUE(interactable(upgrade + "Energy/Buy"));
        EXPECT_EQ(Hint().action, Action::Tap);
        ASSERT_TRUE(driver->TapHole("EnergyBuyHole"));
        ASSERT_TRUE(driver->Until([&] { return log.Contains("ThirdStageComplete"); }, 2));
        EXPECT_EQ(Statistics::EnergyLevel(), 2);
        EXPECT_TRUE(Saved(game->Store(), "ThirdStage"));
        // The same buttons are asked again after the purchase, so a lock that outlived the lesson
        // would show here.
        EXPECT_TRUE(interactable("GameWindow/Content/Play"));
        EXPECT_TRUE(interactable(upgrade + "Exit"));
        EXPECT_EQ(Hint().action, Action::None);
        driver->Play();
        EXPECT_TRUE(game->Level().LevelStarted());
    }

    // Members are destroyed in reverse order: the driver before the game it refers to, and the
    // game before the log capture and the directory that holds its open store.
    testsupport::TempDir dir;
    engine::LogCapture log;
    std::unique_ptr<GameBoot> game;
    std::unique_ptr<TutorialDriver> driver;
};

// Adds the variant as a parameter, while the plain fixture stays usable by tests that take none.
class TutorialScenario : public TutorialGame, public ::testing::WithParamInterface<Variant> {};

TEST_P(TutorialScenario, ANewPlayerIsTaughtTheThreeStagesInOrder) {
    const bool relaunch = GetParam() == Variant::RelaunchBetweenStages;
    Launch();
    EXPECT_TRUE(game->Level().LevelStarted()) << "the first level starts by itself";
    FirstStageWatched(GetParam() == Variant::RestartInFirstStage);
    // A fatal assertion in a helper returns from that helper only; without this check the test
    // would go on with a broken stage.
    if (HasFatalFailure()) return;
    if (relaunch) {
        Launch();  // the same first level: the next stages wait for theirs
        EXPECT_FALSE(game->Level().LevelStarted());
        driver->Play();
    }
    // Brings up the next level's game window, where the second stage begins by tapping play.
    driver->WinAndContinue();
    SecondStage();
    if (HasFatalFailure()) return;
    if (relaunch) {
        Launch();  // the second level again; its upgrade window cannot pay for energy yet
        driver->Play();
        EXPECT_FALSE(driver->HoleShown("EnergyBuyHole"));
    }
    driver->WinAndContinue();
    ThirdStage();
    if (HasFatalFailure()) return;

    std::vector<std::string> lines = FirstStageLines();
    // After a restart the opening lines are expected twice, which makes 22 lines for the first
    // stage instead of 18.
    if (GetParam() == Variant::RestartInFirstStage) {
        // Copied first, because a vector must not be given a range of its own elements to insert.
        const std::vector<std::string> untilRestart(lines.begin(), lines.begin() + 4);
        lines.insert(lines.begin(), untilRestart.begin(), untilRestart.end());
    }
    for (const char* line :
         {"SecondStageComplete", "UpgradeWindowTutorial started", "UpgradeWindow showed", "Energy upgraded",
          "Analytics - Funnel: FirstUpgradeDone", "ThirdStageComplete", "Analytics - Funnel: Completed"})
        lines.emplace_back(line);
    ExpectInOrder(log, lines);
    // The ordered check lets extra lines pass, so a stage completed a second time after a restart
    // or relaunch is caught only by this count.
    EXPECT_EQ(log.Count("FirstStageComplete"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Tutorial, TutorialScenario,
                         ::testing::Values(Variant::Straight, Variant::RestartInFirstStage,
                                           Variant::RelaunchBetweenStages),
                         [](const ::testing::TestParamInfo<Variant>& info) {
                             // Names must be unique within the suite, so another variant needs its
                             // own case; falling through to the default would repeat the last
                             // name.
                             switch (info.param) {
                                 case Variant::Straight:
                                     return std::string("Straight");
                                 case Variant::RestartInFirstStage:
                                     return std::string("RestartInFirstStage");
                                 default:
                                     return std::string("RelaunchBetweenStages");
                             }
                         });

}  // namespace
}  // namespace tutorialtest

namespace tutorialtest {
namespace {

// Leaves the first stage halfway, with a card chosen and time frozen, and checks that a new load
// clears the drawing limits, the freeze and the hand before the stage is played again in full.
TEST_F(TutorialGame, ALevelLoadedWhileDrawingUndoesTheStageAndPlaysItAgain) {
    Launch();
    ASSERT_TRUE(driver->TapHole("CardHole"));
    ASSERT_TRUE(driver->Until([&] { return driver->HoleShown("FenceArea"); }));
    // Confirms that the state to be undone is really there; otherwise the checks after the load
    // would prove nothing.
    ASSERT_TRUE(GameLevelSystem::ConstantDrawing());
    ASSERT_EQ(engine::Time::TimeScale(), 0.0f);

    // The developer panel's level picker loads a level in the middle of the step.
    const int loads = game->Loads();
    game->Manager().LoadLevel();
    ASSERT_TRUE(driver->Until([&] { return game->Loads() > loads; }, 10));
    EXPECT_FALSE(GameLevelSystem::ConstantDrawing());
    EXPECT_FALSE(GameLevelSystem::Bounds().has_value());
    EXPECT_GT(engine::Time::TimeScale(), 0.9f) << "not left frozen";
    EXPECT_FALSE(UI::HandUI::Instance()->IsAnimating());
    // Lets half a second go by, so an overlay that came back late would be seen too.
    game->Seconds(0.5f);
    EXPECT_FALSE(driver->HoleShown("FenceArea"));

    driver->FirstStage();
    ASSERT_TRUE(driver->Until([&] { return log.Contains("FirstStageComplete"); }, 5));
    EXPECT_TRUE(Saved(game->Store(), "FirstStage"));
    // One line for each load: the stage that was cut short and the one played to its end.
    EXPECT_EQ(log.Count("Level Level01 finded"), 2u);
}

TEST_F(TutorialGame, TheUpgradeLessonWaitsForAWindowThatCanPayForEnergy) {
    // After a lost second level: enough money for the Shelter, not for energy.
    Seed(2, 3, 30);
    // Starts with two stages done, player level 3 and 30 money.
    Launch();
    ASSERT_TRUE(game->Visible("GameWindow/Content/Upgrade") ||
                driver->Until([&] { return game->Visible("GameWindow/Content/Upgrade"); }, 2));
    // Gives the lesson time to appear if it were going to, so its absence means something.
    game->Seconds(1);
    EXPECT_FALSE(driver->HoleShown("EnergyBuyHole"));
    EXPECT_TRUE(game->Find("GameWindow/Content/Play")->GetComponent<UI::MyButton>()->Interactable())
        << "the player is not locked in the window";
    EXPECT_TRUE(
        game->Find("GameWindow/Content/Upgrade/Shelter/Buy")->GetComponent<UI::MyButton>()->Interactable());
    EXPECT_EQ(Hint().action, Action::None);

    driver->Play();
    driver->WinAndContinue();  // the win pays for energy
    ThirdStage();
}

// Starts with only the first stage done but player level 5, so the deck hint must still come
// before the upgrade lesson, whatever the level.
TEST_F(TutorialGame, APlayerLevelPastTwoStillGetsTheDeckHintAndThenTheUpgradeWindow) {
    Seed(1, 5, 30);
    Launch();
    EXPECT_FALSE(game->Visible("GameWindow/Content/Upgrade")) << "offered only after the deck hint";
    SecondStage();
    if (HasFatalFailure()) return;
    driver->WinAndContinue();
    ThirdStage();
}

}  // namespace
}  // namespace tutorialtest
