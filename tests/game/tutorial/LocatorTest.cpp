// The saved stage flags and the funnel steps.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "game/infrastructure/services/LevelFlowServices.h"
#include "game/tutorial/TutorialFunnel.h"
#include "game/tutorial/TutorialLocator.h"

namespace {

using Tutorial::TutorialLocator;

// Keeps funnel calls as "name step" text and ignores the other reports, so a test can compare the
// whole sequence at once.
struct FunnelRecorder : Infrastructure::IAnalyticsManager {
    void LevelStart(const std::string&, const std::string&, const std::string&) override {}
    void LevelWin(int) override {}
    void LevelFailed(int, int) override {}
    void LevelRestart(bool) override {}
    void SetUniqueLevelsCount(int) override {}
    void SetLevelsRandomizer(bool) override {}
    void FunnelEvent(const std::string& name, int step) override {
        calls.push_back(name + " " + std::to_string(step));
    }
    std::vector<std::string> calls;
};

struct LocatorTest : ::testing::Test {
    // The store and its scope come before the runtime, so the runtime and its nodes are destroyed
    // while the store is still current.
    engine::KeyValueStore store;
    engine::KeyValueStore::CurrentScope scope{store};
    engine::Runtime rt;
    engine::Scene& scene = rt.Scenes().CreateScene("Game");
};

TEST_F(LocatorTest, EachFlagIsSavedAndLoggedOnceItsStageEnds) {
    scene.CreateNode("Tutorial").AddComponent<TutorialLocator>();
    // One step brings the locator to life before its flags are read.
    rt.Step(1.0f / 60);
    // Pointers to the static functions let one loop run the same checks on the three stages.
    struct Case {
        TutorialLocator::Flag& (*flag)();
        void (*complete)();
        const char* key;
        const char* log;
    };
    const Case cases[] = {
        {&TutorialLocator::FirstStage, &TutorialLocator::SetFirstStageComplete, "BoolDataValue FirstStage",
         "FirstStageComplete"},
        {&TutorialLocator::SecondStage, &TutorialLocator::SetSecondStageComplete, "BoolDataValue SecondStage",
         "SecondStageComplete"},
        {&TutorialLocator::ThirdStage, &TutorialLocator::SetThirdStageComplete, "BoolDataValue ThirdStage",
         "ThirdStageComplete"},
    };
    // All three are read before any stage completes, as the loop below changes the store.
    for (const Case& c : cases) EXPECT_FALSE(c.flag().Value()) << c.key << ": a fresh install";
    engine::LogCapture log;
    for (const Case& c : cases) {
        c.complete();
        EXPECT_TRUE(c.flag().Value()) << c.key;
        EXPECT_EQ(store.GetInt(c.key), 1) << c.key;
        EXPECT_TRUE(log.Contains(c.log)) << c.key;
    }
    EXPECT_TRUE(store.PendingCount() == 0u) << "committed at once";
}

TEST_F(LocatorTest, WithoutALocatorTheSavedValueIsReadAfresh) {
    EXPECT_FALSE(TutorialLocator::FirstStage().Value());
    // The flag was already read once as false, so seeing 1 now shows that no earlier value is kept
    // without a locator.
    store.SetInt("BoolDataValue FirstStage", 1);
    EXPECT_TRUE(TutorialLocator::FirstStage().Value());
}

TEST_F(LocatorTest, FunnelStepsReachTheAnalyticsServiceInOrder) {
    // The result below starts with a single "Started 0", so this early call is dropped, not kept
    // for a later service.
    Tutorial::ReportFunnelStep(Tutorial::TutorStarted);  // no service: nothing happens
    FunnelRecorder analytics;
    Infrastructure::LevelFlowServices::SetAnalytics(&analytics);
    Tutorial::ReportFunnelStep(Tutorial::TutorStarted);
    Tutorial::ReportFunnelStep(Tutorial::TutorFenceCardSelected);
    Tutorial::ReportFunnelStep(Tutorial::TutorCompleted);
    // The service holds a pointer to the local recorder and must let go before it leaves scope.
    Infrastructure::LevelFlowServices::SetAnalytics(nullptr);
    EXPECT_EQ(analytics.calls, (std::vector<std::string>{"Started 0", "FenceCardSelected 1", "Completed 9"}));
}

}  // namespace
