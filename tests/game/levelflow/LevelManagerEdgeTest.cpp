// The level managers' rules at their edges: out-of-range saved indices, restarts before play,
// what LevelStart reports, a level scene without a Level, and an ads service that misbehaves.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/runtime/Time.h"
#include "game/gameplay/level/Level.h"
#include "game/infrastructure/LevelManagerController.h"
#include "game/infrastructure/SceneBasedLevelManager.h"
#include "game/infrastructure/services/LevelFlowServices.h"
#include "game/progression/Statistics.h"
#include "tests/game/levelflow/LevelFlowFixture.h"

namespace levelflow {
namespace {

using Infrastructure::LevelManagerBaseType;

// One saved index and its outcome: the index loaded, and the value in the store afterwards. The
// last two differ when a manager corrects the index without saving it, as with templates: 7 saved,
// 4 loaded, 7 still stored.
struct SavedIndexCase {
    LevelManagerBaseType kind;
    int saved;
    int loaded;
    int savedAfter;
};

// Scenes wrap to the first level and save it; templates clamp without saving.
TEST(LevelManagerEdges, OutOfRangeSavedIndex) {
    // With five levels the valid indices are 0 to 4. Templates bring 7 down to 4 and -3 up to 0,
    // while scenes go to 0 from either side. The last row, 4, is the highest valid index and must
    // pass through unchanged.
    const SavedIndexCase cases[] = {
        {LevelManagerBaseType::Scenes, 7, 0, 0},    {LevelManagerBaseType::Templates, 7, 4, 7},
        {LevelManagerBaseType::Scenes, -3, 0, 0},   {LevelManagerBaseType::Templates, -3, 0, -3},
        {LevelManagerBaseType::Templates, 4, 4, 4},
    };
    for (const SavedIndexCase& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(static_cast<int>(c.kind)) + " saved " +
                     std::to_string(c.saved));
        LevelFlowFixture f({.kind = c.kind, .levels = 5});
        // Written before the first load, which is what reads it.
        f.Store().SetInt("CurrentLevelNumber", c.saved);
        f.WaitForLoad();
        EXPECT_EQ(f.Manager().CurrentLevelIndex(), c.loaded);
        EXPECT_EQ(f.CurrentLevelName(), LevelFlowFixture::LevelName(c.loaded));
        EXPECT_EQ(Statistics::CurrentLevelIndex(), c.savedAfter);
        // The warning is expected exactly when the index had to be corrected, so the row with 4
        // also proves that a valid index logs none.
        EXPECT_EQ(f.log.Contains(engine::LogLevel::Warning, "outside the 5 level"), c.saved != c.loaded);
        // The analytics name is the saved index, as saved after the load.
        EXPECT_EQ(f.analytics.Count("LevelStart " + std::to_string(c.savedAfter) + " "), 1);
    }
}

// With nothing saved, analytics reports the index, 0, while the log and the player level count
// from one.
TEST(LevelManagerEdges, FirstStartLoadsIndexZeroAndReportsItZeroBased) {
    LevelFlowFixture f({});
    f.WaitForLoad();
    EXPECT_EQ(f.CurrentLevelName(), "L0");
    EXPECT_EQ(Statistics::PlayerLevel(), 1);
    EXPECT_EQ(f.analytics.Count("LevelStart 0 default easy"), 1);
    EXPECT_TRUE(f.log.Contains("Level 1 loaded: 'L0' (index 0)"));
    EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
    EXPECT_EQ(Infrastructure::LevelManagerController::BaseType, LevelManagerBaseType::Templates);
}

TEST(LevelManagerEdges, SceneLoadProgressIsRaisedAtTheEndOfEachFrameWhileListenedTo) {
    LevelFlowFixture f({.kind = LevelManagerBaseType::Scenes});
    std::vector<float> progress;
    // The event is static and the handler holds a reference to a local vector, so the token is
    // kept to unsubscribe before the vector goes away.
    auto token = Infrastructure::SceneBasedLevelManager::OnSceneChangeProgressChanged.Subscribe(
        [&](float p) { progress.push_back(p); });
    f.WaitForLoad();
    Infrastructure::SceneBasedLevelManager::OnSceneChangeProgressChanged.Unsubscribe(token);
    // At least two values, or the order check below would prove nothing.
    ASSERT_GE(progress.size(), 2u);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(std::count(progress.begin(), progress.end(), 1.0f), 1)
        << "stops after the frame the load is done";
    // The shared pointer to the load operation is cleared once the load is over.
    EXPECT_EQ(Infrastructure::SceneBasedLevelManager::AsyncOperationBasedOnCurrentLevelScene, nullptr);
}

// The same click is raised twice, before and after the tap. The first must leave no trace: no
// advertisement, no analytics entry and no second load.
TEST(LevelManagerEdges, InGameRestartOnlyAfterTapToPlay) {
    LevelFlowFixture f({});
    f.WaitForLoad();
    f.UI().OnRestartInGameClicked.Raise();
    EXPECT_TRUE(f.ads.placements.empty());
    EXPECT_EQ(f.analytics.Count("LevelRestart"), 0);
    EXPECT_EQ(f.UI().loaded, 1);

    f.UI().OnTapToPlayClicked.Raise();
    f.UI().OnRestartInGameClicked.Raise();
    EXPECT_EQ(f.ads.placements, (std::vector<std::string>{"Restart"}));
    // "true" marks a restart during play; a restart from the lose screen reports "false".
    EXPECT_EQ(f.analytics.Count("LevelRestart true"), 1);
    f.WaitForLoad();
    EXPECT_EQ(f.CurrentLevelName(), "L0");
    // The reloaded level is a fresh one and waits for its own tap.
    EXPECT_FALSE(f.CurrentLevel().LevelStarted());
}

TEST(LevelManagerEdges, TheOldLevelStaysUntilTheInterstitialCloses) {
    for (auto kind : {LevelManagerBaseType::Templates, LevelManagerBaseType::Scenes}) {
        LevelFlowFixture f({.kind = kind});
        f.ads.hold = true;
        f.WaitForLoad();
        // A Ref turns false once its object is destroyed, so it can be tested after the level is
        // gone, which a plain pointer could not.
        engine::Ref<Gameplay::Level> first(&f.CurrentLevel());
        f.UI().OnTapToPlayClicked.Raise();
        f.Win();
        f.UI().OnContinueClicked.Raise();
        // Ten frames give a load that started too early the time to show itself.
        f.Frames(10);
        EXPECT_TRUE(first) << "unloaded before the advertisement closed";
        EXPECT_EQ(f.UI().loaded, 1);
        // Closes the held advertisement, which lets the next load begin.
        f.ads.pending();
        f.WaitForLoad();
        f.Frames(2);
        EXPECT_FALSE(first) << "the previous level survived the next load";
        EXPECT_EQ(f.CurrentLevelName(), "L1");
    }
}

TEST(LevelManagerEdges, AnAdsServiceThatClosesTwiceLoadsOneLevel) {
    LevelFlowFixture f({});
    f.ads.closeTwice = true;
    f.WaitForLoad();
    f.UI().OnTapToPlayClicked.Raise();
    f.Lose();
    f.UI().OnRestartOnLoseClicked.Raise();
    f.WaitForLoad();
    // Extra frames, so that a second load set off by the second close would be counted below.
    f.Frames(5);
    // The first load and one restart make 2; acting on both closes would give 3.
    EXPECT_EQ(f.UI().loaded, 2);
    EXPECT_TRUE(f.log.Contains(engine::LogLevel::Warning, "reported closed twice"));
}

TEST(LevelManagerEdges, WithoutAnAdsServiceTheNextLevelLoadsAtOnce) {
    LevelFlowFixture f({});
    // Done after the fixture is built and before anything is loaded, so the whole run goes without
    // the service.
    Infrastructure::LevelFlowServices::SetAds(nullptr);
    f.WaitForLoad();
    f.UI().OnTapToPlayClicked.Raise();
    f.Win();
    f.UI().OnContinueClicked.Raise();
    f.WaitForLoad();
    EXPECT_EQ(f.CurrentLevelName(), "L1");
}

// A failed load must stay silent towards the UI and analytics, leaving only the logged error.
TEST(LevelManagerEdges, ALevelSceneWithoutALevelLogsTheErrorAndSignalsNothing) {
    LevelFlowFixture f({.kind = LevelManagerBaseType::Scenes});
    f.Boot();
    // The build entry keeps the listed file (so the list finds it) but builds an empty scene.
    auto& scenes = f.Runtime().Scenes();
    // SetBuildList takes a whole list, so the current entries are copied and one of them is
    // changed.
    std::vector<engine::SceneDefinition> build;
    for (int i = 0; i < scenes.SceneCountInBuildSettings(); ++i) build.push_back(scenes.Definition(i));
    build[2].build = [](engine::Scene& s) { s.CreateNode("Empty"); };
    scenes.SetBuildList(build);
    // A fixed number of frames, since no loaded signal will come to wait for.
    f.Frames(20);
    // The Russian text says that no Level component was found on the scene being loaded. It is
    // compared as written, so rewording the log message breaks this test.
    EXPECT_TRUE(f.log.Contains(engine::LogLevel::Error, "Не найден компонент Level на подгружаемой сцене."));
    EXPECT_EQ(f.UI().loaded, 0);
    EXPECT_EQ(f.analytics.Count("LevelStart"), 0);
}

}  // namespace
}  // namespace levelflow
