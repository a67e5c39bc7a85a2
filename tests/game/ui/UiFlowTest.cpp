// The between-level loop through the pointer, on the real layouts and content: tap to play, a won
// level paying money and walking the unlock window to the next level, a lost one and its restart,
// upgrades bought and refused, the vibration switch across a restart of the program. Taps that
// come twice, land on hidden windows or slide off a button ask for nothing more.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/platform/Haptics.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/TimeScaleOwner.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/GameSpeed.h"
#include "game/gameplay/entities/Enemy.h"
#include "game/gameplay/level/Level.h"
#include "game/gameplay/level/LevelStatistics.h"
#include "game/gameplay/obstacles/Shelter.h"
#include "game/gameplay/waves/EnemyWaveSystem.h"
#include "game/infrastructure/LevelManagerBase.h"
#include "game/progression/ResourceHandler.h"
#include "game/progression/Settings.h"
#include "game/progression/Statistics.h"
#include "game/ui/MyButton.h"
#include "game/ui/waves/WaveProgressElement.h"
#include "game/ui/waves/WavesProgressBar.h"
#include "tests/game/entities/factories/ContentField.h"
#include "tests/game/ui/GameBoot.h"
#include "tests/support/TempDir.h"

namespace uitest {
namespace {

using Gameplay::Entities::Enemy;

// Drives a booted game by pointer taps and reads back what the windows, the progress store and the
// haptics record then hold. A test seeds the store file first, then constructs a GameBoot on the
// same path, because the boot takes its money and player level from that file. The helpers are
// static and take the running game, so the fixture itself holds nothing but the temporary
// directory. Booting a second time on the same path plays the part of restarting the program.
class UiFlowTest : public ::testing::Test {
protected:
    // The haptics device is one instance for the whole process, so without this clearing the exact
    // pulse counts below would include pulses left by earlier tests.
    UiFlowTest() { engine::HapticsDevice::Instance().ClearRecord(); }

    std::filesystem::path StoreFile() const { return dir.Path() / "progress.db"; }
    // Has to run before the GameBoot is constructed. The defaults give a first-level player who
    // has not been offered upgrades.
    void Seed(int money, bool upgradesOffered = false, int playerLevel = 1) {
        GameBoot::SeedProgress(StoreFile(), money, upgradesOffered, playerLevel);
    }
    static int Money() { return ResourceHandler::GetResourceCount(Enums::ResourceType::Money); }
    // Counts from the last ClearRecord, not from the last tap, so a test that asks twice sees a
    // running total.
    static std::size_t Played(engine::HapticPreset preset) {
        const auto& played = engine::HapticsDevice::Instance().Played();
        return static_cast<std::size_t>(std::count(played.begin(), played.end(), preset));
    }
    // Fits the first win of a boot, since it wants a count of exactly 1. A failed ASSERT leaves
    // only this helper, and the calling test carries on after it.
    static void WinLevel(GameBoot& game) {
        game.WinLevel();
        ASSERT_EQ(game.Wins(), 1) << "the level was not won";
    }
    // The ended level's figures, as the window's statistics block shows them.
    static Gameplay::LevelStatisticsSnapshot ExpectStatisticsShown(GameBoot& game,
                                                                   const std::string& window) {
        // The ASSERT macros need a function returning void, so this one, which returns the
        // snapshot, uses EXPECT and leaves early with an empty snapshot when the level has no
        // statistics.
        const Gameplay::LevelStatistics* statistics = Gameplay::LevelStatistics::Of(game.Level());
        EXPECT_NE(statistics, nullptr);
        if (!statistics) return {};
        const Gameplay::LevelStatisticsSnapshot s = statistics->Snapshot();
        // Rounded to the nearest second before it is split into minutes and seconds, so 59.6 s
        // becomes 60 and reads "1:00", not "0:60"; 65.4 s becomes 65 and reads "1:05", the zero
        // being added for seconds below ten.
        const long long seconds = std::llround(s.gameSeconds);
        const std::string time =
            std::to_string(seconds / 60) + (seconds % 60 < 10 ? ":0" : ":") + std::to_string(seconds % 60);
        const std::pair<const char*, std::string> rows[] = {
            {"Time", time},
            {"EnemiesKilled", std::to_string(s.enemiesKilled)},
            {"UnitsPlaced", std::to_string(s.unitsPlaced)},
            {"ObstaclesPlaced", std::to_string(s.obstaclesPlaced)},
            {"EnergySpent", std::to_string(s.energySpent)},
            {"ShelterHealth", std::to_string(s.shelterHealth) + " / " + std::to_string(s.shelterMaxHealth)},
        };
        const std::string block = window + "/Content/Panel/Statistics";
        EXPECT_TRUE(game.Find(block)->ActiveInHierarchy());
        // The first member of each pair is a node name and part of the path, for example
        // VictoryWindow/Content/Panel/Statistics/Time/Value, so renaming a row in the layout
        // breaks the lookup.
        for (const auto& [row, text] : rows)
            EXPECT_EQ(game.TextOf(block + "/" + row + "/Value"), text) << row;
        return s;
    }
    static void WaitFor(GameBoot& game, const std::string& window) {
        ASSERT_TRUE(game.WaitFor(window)) << window;
    }

    // As a fixture member it outlives the GameBoot locals of a test body, so the directory is
    // still there while a game closes its store.
    testsupport::TempDir dir;
};

TEST_F(UiFlowTest, TapToPlayStartsTheLevelOnceAndRestartReloadsItOnce) {
    Seed(0);
    GameBoot game(StoreFile());
    EXPECT_EQ(game.TextOf("GameWindow/Content/Level"), "LEVEL 1");
    EXPECT_FALSE(game.Level().LevelStarted()) << "waits for the tap";

    // The press begins on Play and is released over Restart.
    game.Drag(game.Centre("GameWindow/Content/Play"), game.Centre("GameWindow/Content/Restart"));
    EXPECT_FALSE(game.Level().LevelStarted()) << "a press that slid off the button is no tap";

    game.Tap("GameWindow/Content/Play");
    ASSERT_TRUE(game.Level().LevelStarted());
    EXPECT_FALSE(game.Find("GameWindow/Content/Play")->ActiveSelf());
    // Exactly one pulse also shows that the press that slid off earlier played none.
    EXPECT_EQ(Played(engine::HapticPreset::LightImpact), 1u);
    // One wave marker per wave of the level, shown once it starts.
    const auto waves =
        game.Level().GetNode().GetComponentInChildren<Gameplay::EnemyWaveSystem>()->Waves().size();
    int markers = 0;
    // The row holds the backdrop as well as the markers, so children are counted only when they
    // are active and carry the marker component.
    for (const auto& child : game.Find("GameWindow/Content/Waves")->Children())
        markers += child->ActiveSelf() && child->GetComponent<UI::WaveProgressElement>() ? 1 : 0;
    EXPECT_EQ(markers, static_cast<int>(waves));
    engine::Node* backdrop = game.Find("GameWindow/Content/Waves/Backdrop");
    ASSERT_NE(backdrop, nullptr);
    EXPECT_TRUE(backdrop->ActiveSelf());
    const auto* bar = game.Find("GameWindow/Content/Waves")->GetComponent<UI::WavesProgressBar>();
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(backdrop->GetComponent<engine::RectTransform>()->SizeDelta().x,
                    bar->_spacing * static_cast<float>(waves) + bar->_backdropPadding)
        << "the row's width";

    // Read before the taps, so the later check measures only the reloads they caused, whatever the
    // boot itself loaded.
    const int loads = game.Loads();
    game.Tap("GameWindow/Content/Restart");
    game.Tap("GameWindow/Content/Restart");  // a second tap while the restart is under way
    // Long enough for a second, queued reload to show up in the count too.
    game.Seconds(2);
    EXPECT_EQ(game.Loads(), loads + 1) << "one restart, one reload";
    WaitFor(game, "GameWindow");
    EXPECT_TRUE(game.Find("GameWindow/Content/Play")->ActiveSelf());
    EXPECT_FALSE(game.Level().LevelStarted());
    // This pointer was taken before the restart, so the check relies on the window's nodes staying
    // alive while the level is reloaded.
    EXPECT_FALSE(backdrop->ActiveSelf()) << "the reloaded level hides the row and its backdrop";
}

// The first player level past 1 at which the content's schedule unlocks a friendly kind, and that
// kind's icon.
std::pair<int, std::string> FirstFriendlyUnlock() {
    const auto read = [](const char* file) {
        return nlohmann::json::parse(std::ifstream(contenttest::RealContent() / file));
    };
    const nlohmann::json balance = read("balance.json"), icons = read("entities/entity_icons.json");
    // Takes the first match in file order, which is the lowest such level as long as the list is
    // sorted by level. Entries for level 1 are passed over, because a win is needed to reach the
    // unlock.
    for (const auto& entry : balance["unitsUnlocker"]["unlockList"])
        if (entry["level"].get<int>() >= 2 && entry["unlockType"] == "Agent")
            return {entry["level"].get<int>(), icons["_unitIconMap"][entry["agentType"].get<std::string>()]};
    // Level 0 makes the caller's check for at least 2 fail with its own message.
    return {0, ""};
}

TEST_F(UiFlowTest, AWinPaysMoneyOnceThenTheUnlockWindowLeadsToTheNextLevel) {
    const auto [unlockLevel, icon] = FirstFriendlyUnlock();
    ASSERT_GE(unlockLevel, 2) << "the schedule unlocks no unit after the first level";
    // One level short of the unlock, since the win raises the player level by one: for an unlock
    // at level 4 the player starts at 3.
    Seed(0, false, unlockLevel - 1);
    GameBoot game(StoreFile());
    game.Tap("GameWindow/Content/Play");
    WinLevel(game);
    WaitFor(game, "VictoryWindow");
    EXPECT_FALSE(game.Visible("GameWindow"));
    EXPECT_EQ(Statistics::PlayerLevel(), unlockLevel);
    const int pay = 20;  // the Earnings stat at level 1
    EXPECT_EQ(game.TextOf("VictoryWindow/Content/Panel/Earnings/Amount"), "+20");
    EXPECT_EQ(Money(), pay);
    // Read from the store under the handler's key, with no flush or shutdown in between, to show
    // that the pay has already been written.
    EXPECT_EQ(game.Store().GetInt("IntDataValue Money"), pay) << "saved at once";
    const Gameplay::LevelStatisticsSnapshot won = ExpectStatisticsShown(game, "VictoryWindow");
    EXPECT_EQ(won.result, Gameplay::LevelResult::Won);
    EXPECT_GT(won.enemiesKilled, 0);
    // The level is won only by clearing it, so no spawned enemy may be left out of the kill count.
    EXPECT_EQ(won.enemiesKilled, won.enemiesSpawned);
    EXPECT_GT(won.gameSeconds, 1.0);

    // The level reached unlocks a unit: continue announces it, however often it is tapped.
    game.Tap("VictoryWindow/Content/Panel/Button");
    game.Tap("VictoryWindow/Content/Panel/Button");
    WaitFor(game, "FriendlyUnlockWindow");
    EXPECT_FALSE(game.Visible("VictoryWindow"));
    EXPECT_EQ(game.Find("FriendlyUnlockWindow/Content/Icon")->GetComponent<engine::Image>()->SpriteName(),
              icon);
    const int loads = game.Loads();
    game.Tap("FriendlyUnlockWindow/Content/Button");
    game.Tap("FriendlyUnlockWindow/Content/Button");
    game.Seconds(2);
    EXPECT_EQ(game.Loads(), loads + 1) << "one next level";
    // The expected index is a fixed 1 while the label below follows unlockLevel: the position in
    // the level list and the player level are separate counts.
    EXPECT_EQ(game.Manager().CurrentLevelIndex(), 1);
    WaitFor(game, "GameWindow");
    EXPECT_EQ(game.TextOf("GameWindow/Content/Level"), "LEVEL " + std::to_string(unlockLevel));
    EXPECT_EQ(Money(), pay) << "paid once";
}

TEST_F(UiFlowTest, PauseAndSpeedBelongToTheBattleOnly) {
    Seed(0);
    GameBoot game(StoreFile());
    // Written into the store of a running game, so two frames pass before anything is checked.
    game.Store().SetInt(Settings::GameSpeedKey, 3);
    game.Frames(2);
    // Only good for asserting that both are shown. Its negation would hold with just one of them
    // hidden, so the hidden state is checked button by button.
    const auto battleControlsShown = [&] {
        return game.Find("UI/Speed")->ActiveInHierarchy() && game.Find("UI/Pause")->ActiveInHierarchy();
    };
    EXPECT_FALSE(game.Find("UI/Speed")->ActiveInHierarchy()) << "no speed button before the battle";
    EXPECT_FALSE(game.Find("UI/Pause")->ActiveInHierarchy());
    // The store already says 3, yet time runs at 1 because the battle has not begun.
    EXPECT_FLOAT_EQ(engine::TimeScaleOwner::Composed(), 1.0f);

    game.Tap("GameWindow/Content/Play");
    EXPECT_TRUE(battleControlsShown());
    EXPECT_FLOAT_EQ(engine::TimeScaleOwner::Composed(), 3.0f) << "the saved speed plays the battle";
    game.Tap("UI/Pause");
    EXPECT_TRUE(GameSpeed::Paused());
    // The second tap resumes the battle, which must be running again before it can be won.
    game.Tap("UI/Pause");
    EXPECT_FALSE(GameSpeed::Paused());

    WinLevel(game);
    WaitFor(game, "VictoryWindow");
    EXPECT_FALSE(game.Find("UI/Speed")->ActiveInHierarchy()) << "no speed button over the end window";
    EXPECT_FALSE(game.Find("UI/Pause")->ActiveInHierarchy());
    EXPECT_FLOAT_EQ(engine::TimeScaleOwner::Composed(), 1.0f) << "the window runs at x1";
    EXPECT_EQ(game.Store().GetInt(Settings::GameSpeedKey), 3) << "the setting stays";
}

TEST_F(UiFlowTest, ALossShowsTheLosingWindowAndRestartReplaysTheLevel) {
    Seed(0);
    GameBoot game(StoreFile());
    game.Tap("GameWindow/Content/Play");
    game.Frames(2);
    auto* shelter = game.Runtime().Scenes().FindFirstObjectOfType<Gameplay::Entities::Shelter>();
    ASSERT_NE(shelter, nullptr);
    // Far more than the shelter's health, so a single hit loses the level; the statistics must
    // still report 0 afterwards, not a negative figure.
    shelter->TakeDamage(1000000);
    game.Frames(2);
    ASSERT_EQ(game.Losses(), 1);
    WaitFor(game, "LosingWindow");
    EXPECT_TRUE(game.Find("LosingWindow/Content/Panel/NoEarnings")->ActiveSelf())
        << "the first level pays nothing";
    EXPECT_EQ(Money(), 0);
    const Gameplay::LevelStatisticsSnapshot lost = ExpectStatisticsShown(game, "LosingWindow");
    EXPECT_EQ(lost.result, Gameplay::LevelResult::Lost);
    EXPECT_EQ(lost.shelterHealth, 0);
    EXPECT_GT(lost.shelterMaxHealth, 0);

    const int loads = game.Loads();
    game.Tap("LosingWindow/Content/Panel/Button");
    game.Tap("LosingWindow/Content/Panel/Button");
    game.Seconds(2);
    EXPECT_EQ(game.Loads(), loads + 1);
    EXPECT_EQ(game.Manager().CurrentLevelIndex(), 0) << "the same level";
    WaitFor(game, "GameWindow");
    EXPECT_FALSE(game.Visible("LosingWindow"));
    // Looked up again because the reload starts the figures afresh; the earlier snapshot is a
    // separate value and still describes the lost run.
    const Gameplay::LevelStatistics* replay = Gameplay::LevelStatistics::Of(game.Level());
    ASSERT_NE(replay, nullptr);
    const Gameplay::LevelStatisticsSnapshot fresh = replay->Snapshot();
    EXPECT_FALSE(fresh.started) << "the restarted level counts from zero";
    EXPECT_EQ(fresh.gameSeconds, 0.0);
    EXPECT_EQ(fresh.result, Gameplay::LevelResult::InProgress);
    EXPECT_EQ(fresh.shelterHealth, fresh.shelterMaxHealth);
}

TEST_F(UiFlowTest, AnUpgradeIsBoughtWhenAffordableAndRefusedWhenNot) {
    // The money is followed through the whole test: 100 - 25 = 75 for the shelter, 75 - 40 = 35
    // for energy, and then 35 is too little for the next energy level at 60.
    Seed(100, true);
    GameBoot game(StoreFile());
    WaitFor(game, "GameWindow/Content/Upgrade");
    const std::string card = "GameWindow/Content/Upgrade/Shelter";
    EXPECT_EQ(game.TextOf(card + "/Level"), "LEVEL 1");
    EXPECT_EQ(game.TextOf(card + "/Value"), "200");
    // The gain over the present value, not the next value itself: 200 would become 240.
    EXPECT_EQ(game.TextOf(card + "/Next"), "(+40)");
    EXPECT_EQ(game.TextOf(card + "/Buy/Price"), "25");

    game.Tap(card + "/Buy");
    EXPECT_EQ(Money(), 75);
    EXPECT_EQ(Statistics::ShelterLevel(), 2);
    EXPECT_EQ(game.TextOf(card + "/Level"), "LEVEL 2");
    EXPECT_EQ(game.TextOf(card + "/Buy/Price"), "35");
    // A frame is stepped so that the pulse of the purchase has reached the record when it is
    // counted.
    game.Frames(1);
    EXPECT_EQ(Played(engine::HapticPreset::Success), 1u);

    // Energy costs 40, then 60: the second is refused, the card greys its coin.
    const std::string energy = "GameWindow/Content/Upgrade/Energy";
    game.Tap(energy + "/Buy");
    EXPECT_EQ(Money(), 35);
    game.Tap(energy + "/Buy");
    EXPECT_EQ(Money(), 35);
    EXPECT_EQ(Statistics::EnergyLevel(), 2);
    EXPECT_FALSE(game.Find(energy + "/Buy")->GetComponent<UI::MyButton>()->Interactable());
    EXPECT_EQ(game.Find(energy + "/Buy/Coin")->GetComponent<engine::Image>()->SpriteName(), "ring");
    game.Frames(1);
    // Two purchases, two pulses: the refused tap adds none.
    EXPECT_EQ(Played(engine::HapticPreset::Success), 2u);
    EXPECT_EQ(game.Store().GetInt("IntDataValue Money"), 35);

    // Tap to play puts the panel away; its buttons take no more taps.
    game.Tap("GameWindow/Content/Play");
    game.Seconds(1);
    EXPECT_FALSE(game.Visible("GameWindow/Content/Upgrade"));
    // The shelter's next level costs 35 and exactly 35 is left, so the purchase would be
    // affordable. Only the panel being away can stop it, which is what the unchanged money proves.
    game.Tap(card + "/Buy");
    EXPECT_EQ(Money(), 35);
}

// The first game lives in its own block so that it is gone, with its store closed, before the
// second one opens the same file.
TEST_F(UiFlowTest, TheVibrationSwitchPlaysNoPulseWhenTurnedOffAndSurvivesARestart) {
    Seed(0);
    {
        GameBoot game(StoreFile());
        game.Tap("GameWindow/Content/SettingsArea/Settings");
        // Lets the menu slide open, so that the tap lands on the vibration button.
        game.Seconds(0.5f);
        // Drops whatever opening the menu played, leaving only the effect of the switch to be
        // judged.
        engine::HapticsDevice::Instance().ClearRecord();
        game.Tap("GameWindow/Content/SettingsArea/MenuClip/Menu/Vibration");
        EXPECT_FALSE(Settings::VibrationEnabled());
        EXPECT_TRUE(engine::HapticsDevice::Instance().Played().empty()) << "turning it off is silent";
        EXPECT_EQ(game.Find("GameWindow/Content/SettingsArea/MenuClip/Menu/Vibration/Icon")
                      ->GetComponent<engine::Image>()
                      ->SpriteName(),
                  "close");
    }
    GameBoot again(StoreFile());
    EXPECT_FALSE(Settings::VibrationEnabled());
    EXPECT_EQ(again.Find("GameWindow/Content/SettingsArea/MenuClip/Menu/Vibration/Icon")
                  ->GetComponent<engine::Image>()
                  ->SpriteName(),
              "close");
    again.Tap("GameWindow/Content/SettingsArea/Settings");
    again.Seconds(0.5f);
    engine::HapticsDevice::Instance().ClearRecord();
    again.Tap("GameWindow/Content/SettingsArea/MenuClip/Menu/Vibration");
    EXPECT_TRUE(Settings::VibrationEnabled());
    // Compares the whole record, so a second pulse or one of another kind fails as well.
    EXPECT_EQ(engine::HapticsDevice::Instance().Played(), std::vector{engine::HapticPreset::LightImpact})
        << "turning it on plays one pulse";
}

}  // namespace
}  // namespace uitest
