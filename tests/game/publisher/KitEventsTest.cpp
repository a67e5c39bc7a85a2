// The kit's analytics rules without a game: the level counters and loop, the restart report, the
// queue and its consent gate, milestones, background timing, frame-rate figures and load retries.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/OutsideServices.h"
#include "engine/runtime/Runtime.h"
#include "engine/storage/KeyValueStore.h"
#include "game/publisher/AdMediationInitializer.h"
#include "game/publisher/ExternalData.h"
#include "game/publisher/FPS_MeasureTool.h"
#include "game/publisher/MyAnalyticsManager.h"
#include "game/publisher/PublisherStatics.h"
#include "game/publisher/VelmoraCallbacks.h"
#include "game/publisher/VelmoraEventQueue.h"
#include "game/publisher/VelmoraIntegration.h"
#include "game/publisher/VelmoraInternalTimer.h"
#include "game/publisher/VelmoraSettings.h"
#include "tests/game/publisher/KitFixture.h"

namespace {

using engine::AnalyticsStandIn;
using Publisher::VelmoraIntegration;

// Runs the kit against analytics services that record events in memory. The constructor makes the
// services current and starts analytics before it initialises the integration and its event queue.
class KitEvents : public kittest::KitFixture {
protected:
    KitEvents() {
        Publisher::VelmoraSettings::Load((dir_.Path() / "none.json").string());  // the defaults
        engine::OutsideServicesSettings settings;
        services_ = std::make_unique<engine::OutsideServices>(settings, dir_.Path(), "");
        engine::OutsideServices::SetCurrent(services_.get());
        services_->Analytics().Start();
        VelmoraIntegration::Initialize();
        Publisher::VelmoraEventQueue::InitilizeEventQueue();
    }
    ~KitEvents() override {
        // A test's clock refers to a local variable of that test, so it must not stay installed.
        // The services are then withdrawn while they still exist, as the member is destroyed only
        // after this body.
        Publisher::VelmoraInternalTimer::SetClock(nullptr);
        engine::OutsideServices::SetCurrent(nullptr);
    }
    // Marks the kit ready with `consent` (the launcher's last step).
    void Ready(Publisher::ConsentValue consent) {
        // Consent is raised before readiness, so the kit knows the answer when the second event
        // arrives.
        Publisher::VelmoraCallbacks::OnVelmoraInitializedWithConsentStatus.Raise(consent);
        Publisher::VelmoraCallbacks::OnVelmoraInitialized.Raise();
    }
    // Flattens each event to its name followed by name=value pairs. Only text parameters are kept,
    // so numeric ones do not show up in the expected lines.
    std::vector<std::string> Recorded() const {
        std::vector<std::string> out;
        for (const auto& e : services_->Analytics().Events()) {
            std::string line = e.name;
            for (const auto& p : e.parameters)
                if (const auto* t = std::get_if<std::string>(&p.value)) line += " " + p.name + "=" + *t;
            out.push_back(line);
        }
        return out;
    }
    std::unique_ptr<engine::OutsideServices> services_;
    engine::LogCapture log_;
};

TEST_F(KitEvents, LevelIdsAdvanceOnANewLevelOnlyAndARestartReportsItsType) {
    engine::Runtime rt;
    auto& analytics =
        rt.Scenes().CreateScene("Start").CreateNode("P").AddComponent<Publisher::MyAnalyticsManager>();
    analytics.SetUniqueLevelsCount(0);  // unknown: the loop must not divide by it
    analytics.LevelStart("0", "default", "easy");
    EXPECT_EQ(analytics.LevelLoop(), 1);
    analytics.LevelRestart(true);
    // The same level name again keeps id 1. The names "1" and "2" below then give ids 2 and 3.
    analytics.LevelStart("0", "default", "easy");
    analytics.LevelWin(0);
    analytics.SetUniqueLevelsCount(2);
    analytics.LevelStart("1", "default", "easy");
    analytics.LevelStart("2", "default", "easy");
    EXPECT_EQ(analytics.LevelLoop(), 2) << "the third distinct level starts the second loop of two";
    analytics.LevelFailed(0, 0);
    EXPECT_TRUE(Recorded().empty()) << "events wait for the kit";
    // Readiness releases the queue: the Init event comes first, then the held events in the order
    // they were raised.
    Ready(Publisher::ConsentValue::none);
    // The processor name and the user id are read at run time, since they are not fixed by the
    // test.
    EXPECT_EQ(Recorded(), (std::vector<std::string>{
                              "Init GPU=unknown CPU=" + app_->Hardware().processorType +
                                  " velmora_sdk_ver=1.4.2 attribution_environment=Sandbox user_id=" +
                                  Publisher::ExternalData::AnonUserData().m_uuid,
                              "level_start level_id=1",
                              "level_end level_id=1 result=manual_restart type=default",
                              "level_start level_id=1",
                              "level_end level_id=1 result=win",
                              "level_start level_id=2",
                              "level_start level_id=3",
                              "level_end level_id=3 result=lose",
                          }));
    // Four levels were played but the current one is 3, because the restarted level counts twice
    // as played and once as a new level.
    EXPECT_TRUE(log_.Contains(
        "Analytics - LevelStart: currentLevel: 3 levelName: 2 totalLevelsPlayed: 4 levelLoop: 2 "
        "levelDiff: easy levelRandom: False"));
    EXPECT_EQ(store_.GetInt("Analytics_LevelIncrementalNumber"), 3);
}

TEST_F(KitEvents, TheFifthLevelEndSendsItsMilestoneOnceAndADeclinedPlayerSendsNothing) {
    Ready(Publisher::ConsentValue::none);
    // All six ends use the same level name, so the milestone counts finished levels, not different
    // ones. The fifth sends it and the sixth must not repeat it.
    for (int i = 0; i < 6; ++i)
        VelmoraIntegration::RaiseLevelFinishedEvent("1", Publisher::LevelFinishedResult::win, "", "", "");
    int milestones = 0;
    for (const auto& e : services_->Analytics().Events()) milestones += e.name == "opt_lvl_5" ? 1 : 0;
    EXPECT_EQ(milestones, 1);
    const std::size_t before = services_->Analytics().Events().size();

    // Raising the consent event again changes the answer for later events. What was recorded
    // before stays, so the count must simply stop growing.
    Ready(Publisher::ConsentValue::declined);
    VelmoraIntegration::RaiseTutoralEvent("step", 0);
    VelmoraIntegration::RaiseLevelStartEvent("2", true, "", "");
    EXPECT_EQ(services_->Analytics().Events().size(), before);
    EXPECT_TRUE(log_.Contains("======[Consent was declined! Event wasn't logged!]======"));
}

TEST_F(KitEvents, AShortStayInTheBackgroundResumesTheSessionALongOneStartsANewOne) {
    double now = 1000;
    Publisher::VelmoraInternalTimer::SetClock([&] { return now; });
    Ready(Publisher::ConsentValue::none);
    now += 30;
    Publisher::VelmoraCallbacks::OnApplicationPause.Raise();
    now += 180;
    Publisher::VelmoraCallbacks::OnApplicationResume.Raise();
    now += 10;
    // 30 s before the pause and 10 s after it make 40: the 180 s in between are left out.
    EXPECT_DOUBLE_EQ(VelmoraIntegration::SessionTimer().CurrentTime(), 40);
    EXPECT_TRUE(log_.Contains("Application was 180 seconds in background"));
    Publisher::VelmoraCallbacks::OnApplicationPause.Raise();
    now += 360;
    Publisher::VelmoraCallbacks::OnApplicationResume.Raise();
    now += 5;
    // After 360 s away the earlier 40 s are gone and only the 5 s since the return count. The
    // limit lies somewhere between 180 and 360 s.
    EXPECT_DOUBLE_EQ(VelmoraIntegration::SessionTimer().CurrentTime(), 5);
    EXPECT_TRUE(log_.Contains("Application was too long in background mode! 360 seconds in background!"));
}

TEST(FpsMeasure, ReportsTheAverageAndTheSlowPercentiles) {
    Publisher::VelmoraSettings::Load("/nonexistent/settings.json");
    Publisher::FPS_MeasureTool tool(1.0f);
    tool.StartMeasure(0.5f);  // a reading at once, then one a second
    for (float frame : {0.5f, 0.25f, 0.25f, 0.125f, 0.125f, 0.125f, 0.125f, 0.125f, 0.125f, 0.125f, 0.125f})
        tool.Tick(frame);
    // A reading is the inverse of the frame time at that moment, not a count of frames. The start
    // gives 1 / 0.5 = 2. The ticks 0.5, 0.25 and 0.25 fill the first second and give 1 / 0.25 = 4,
    // and eight of 0.125 fill the next and give 8.
    EXPECT_EQ(tool.Readings(), (std::vector<int>{2, 4, 8}));
    Publisher::FpsResult r = tool.StopMeasure();
    // The mean of 2, 4 and 8 is about 4.67, and the fraction is dropped. The 1 % value is 2.04 and
    // becomes 2 in the same way.
    EXPECT_EQ(r.fps_avg, 4);
    EXPECT_EQ(r.fps_perc_1, 2);
    EXPECT_TRUE(tool.Readings().empty());
    const std::vector<int> sorted{10, 20, 30, 40, 50};
    // Interpolates between neighbours at position p * (n - 1), so the list must be sorted upwards.
    // Here 0.05 * 4 = 0.2, a fifth of the way from 10 to 20, which is 12. For 0.01 the position is
    // 0.04, which gives 10.4.
    EXPECT_DOUBLE_EQ(Publisher::FPS_MeasureTool::Percentile(sorted, 0.05), 12);
    EXPECT_DOUBLE_EQ(Publisher::FPS_MeasureTool::Percentile(sorted, 0.01), 10.4);
    EXPECT_DOUBLE_EQ(Publisher::FPS_MeasureTool::Percentile(sorted, 1), 50);
    EXPECT_EQ(Publisher::FPS_MeasureTool::Percentile({5}, 0.01), 5);
    // An empty list gives 0 where the formula would have no element to read.
    EXPECT_EQ(Publisher::FPS_MeasureTool::Percentile({}, 0.05), 0);
}

TEST(AdMediationInitializer, RetryDelaysDoubleUpToSixtyFourSeconds) {
    // The delay is 2 to the power of the attempts, capped at 64 from the sixth on. The huge counts
    // make sure that the cap also holds where a plain doubling or shift would overflow.
    const std::pair<int, float> cases[] = {{0, 1},  {1, 2},  {2, 4},   {5, 32},
                                           {6, 64}, {7, 64}, {40, 64}, {1 << 30, 64}};
    for (auto [attempts, seconds] : cases)
        EXPECT_EQ(Publisher::AdMediationInitializer::RetryDelaySeconds(attempts), seconds) << attempts;
}

}  // namespace
