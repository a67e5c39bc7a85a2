// The publisher layer on the real level flow: first launches in and outside the consent region,
// a declined consent, interstitials at their placement and pace, and ad stand-ins that fail.
#include <gtest/gtest.h>

#include "engine/core/Errors.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/platform/OutsideServices.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/TimeScaleOwner.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/publisher/ExternalData.h"
#include "game/publisher/GDPR_screen_handler.h"
#include "game/publisher/VelmoraLauncher.h"
#include "tests/game/levelflow/LevelFlowFixture.h"
#include "tests/support/TempDir.h"

namespace {

using engine::AnalyticsStandIn;
using levelflow::FixtureOptions;
using levelflow::LevelFlowFixture;
using Publisher::VelmoraLauncher;

// The timers are in seconds: the first interstitial is allowed after 2 s, later ones 40 s apart.
// Without the randomizer the levels come in the order L0, L1, L2, which the tests compare by name.
FixtureOptions PublisherOptions() {
    FixtureOptions o;
    o.levels = 3;
    o.randomizer = false;
    o.publisher = true;
    o.interstitialFirstTimer = 2;
    o.interstitialLoopTimer = 40;
    return o;
}

// Fast stand-ins in `country`; `ads` adds members to the ad-mediation settings.
void WriteServices(LevelFlowFixture& f, const std::string& country,
                   const nlohmann::json& ads = nlohmann::json::object()) {
    // A member given in `ads` replaces the default of the same name. The file goes into the
    // fixture's content folder, so this is called after the fixture is built and before
    // WaitForLoad runs the game.
    nlohmann::json mediation = {{"initializeSeconds", 0.2},
                                {"countryCode", country},
                                {"loadSeconds", 0.3},
                                {"headlessCloseSeconds", 0.5}};
    mediation.update(ads);
    testsupport::WriteFile(f.ContentDir() / "publisher" / "services.json",
                           nlohmann::json{{"adMediation", mediation}}.dump());
}

engine::OutsideServices& Services() {
    return engine::OutsideServices::Current();
}

// Waits for full opacity, not just for the screen to exist, so that a tap afterwards meets a
// finished fade. The launcher is used without a null check, so it must exist already; the tests
// call this after WaitForLoad.
Publisher::GDPR_screen_handler* WaitForConsentScreen(LevelFlowFixture& f) {
    f.RunUntil([] {
        auto* screen = VelmoraLauncher::Instance()->ConsentScreen();
        return screen && screen->Group()->Alpha() == 1.0f;
    });
    return VelmoraLauncher::Instance()->ConsentScreen();
}

// A press and release at the centre of a button.
void Tap(LevelFlowFixture& f, const engine::Ref<engine::Button>& button) {
    engine::Vector2 p = button->GetNode().GetComponent<engine::RectTransform>()->ScreenRect().Center();
    auto script = std::make_unique<engine::ScriptedInputSource>();
    // The tap is only scheduled here: called at frame 100, it presses at 101 and releases at 102.
    // The caller has to run frames for it to happen, and the script replaces the input source used
    // until then.
    double frame = static_cast<double>(engine::Time::FrameCount());
    script->Down(frame + 1, p);
    script->Up(frame + 2, p);
    f.Runtime().Service<engine::InputSystem>().SetSource(std::move(script));
}

std::vector<std::string> Names(const std::vector<AnalyticsStandIn::RecordedEvent>& events) {
    std::vector<std::string> names;
    for (const auto& e : events) names.push_back(e.name);
    return names;
}

std::vector<std::string> ParameterNames(const AnalyticsStandIn::RecordedEvent& e) {
    std::vector<std::string> names;
    for (const auto& p : e.parameters) names.push_back(p.name);
    return names;
}

// The first parameter of that name wins, and it must hold a string, since std::get throws on
// another type. A missing one gives a readable marker instead of an exception.
std::string Text(const AnalyticsStandIn::RecordedEvent& e, const std::string& name) {
    for (const auto& p : e.parameters)
        if (p.name == name) return std::get<std::string>(p.value);
    return "<missing>";
}

// Start, win and continue are raised in the order a player causes them. An interstitial that is
// due is already showing when this returns, which is why the callers can test IsShowing() without
// running a frame.
void WinAndContinue(LevelFlowFixture& f) {
    f.UI().OnTapToPlayClicked.Raise();
    f.Win();
    f.UI().OnContinueClicked.Raise();
}

TEST(PublisherFlow, FirstLaunchInTheRegionAsksForConsentThenPacesInterstitialsAndReportsTheLevels) {
    LevelFlowFixture f(PublisherOptions());
    WriteServices(f, "DE");
    f.WaitForLoad();
    EXPECT_EQ(f.CurrentLevelName(), "L0") << "the game never waits for the launcher";

    // The consent screen stops the game through the time-scale owner; nothing is recorded yet.
    Publisher::GDPR_screen_handler* screen = WaitForConsentScreen(f);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(engine::TimeScaleOwner::Get("consent"), 0.0f);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_FALSE(Services().Analytics().IsStarted());
    EXPECT_TRUE(f.log.Contains("Country code: DE| Is gdprCountry True"));

    // Accepted by the pointer.
    Tap(f, screen->m_aceptButton);
    f.RunUntil([] { return VelmoraLauncher::InitSequenceComplete(); });
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(Services().Analytics().IsStarted());
    EXPECT_TRUE(Services().AdMediation().HasUserConsent());
    EXPECT_TRUE(f.log.Contains("======[CONSENT_RECIVED!_ACTIVATING_ANALITIC_SDK!]======"));
    // Read back from the file, so the answer is known to be saved and not just held in memory.
    EXPECT_EQ(Publisher::ExternalData::ReadAnonUserDataFromFile()->Consent(),
              Publisher::ConsentValue::accepted);
    f.RunUntil([] {
        return VelmoraLauncher::Instance() && VelmoraLauncher::Instance()->ConsentScreen() == nullptr;
    });

    // Past the first interval, the win's "Next Level" shows an interstitial; the next level loads
    // once, when it has gone.
    f.Frames(150);
    // 150 frames at 60 a second are 2.5 s, past the first timer of 2 s.
    WinAndContinue(f);
    EXPECT_TRUE(Services().AdMediation().IsShowing());
    EXPECT_EQ(Services().AdMediation().ShownCustomData().back(), f.App().DeviceIdentifier());
    f.WaitForLoad();
    EXPECT_EQ(f.CurrentLevelName(), "L1");
    // Another second gives a second continuation time to show up. The counter stands at 2 for the
    // opening level and the one after the win.
    f.Frames(60);
    EXPECT_EQ(f.UI().loaded, 2) << "the continuation ran exactly once";

    // Ten seconds later the loop interval has not elapsed: no advertisement, the level follows at once.
    f.Frames(600);
    // 600 frames are 10 s, well short of the 40 s loop timer, so the show count stays at 1.
    WinAndContinue(f);
    EXPECT_FALSE(Services().AdMediation().IsShowing());
    EXPECT_EQ(Services().AdMediation().ShowCount(), 1);
    f.WaitForLoad();
    EXPECT_EQ(f.CurrentLevelName(), "L2");

    // L0 was loaded before consent was given, yet its level_start is in the list, after Init. The
    // last level_start is there although no tap to play followed that load.
    auto events = Services().Analytics().Events();
    EXPECT_EQ(Names(events), (std::vector<std::string>{"Init", "level_start", "level_end", "ad_impression",
                                                       "level_start", "level_end", "level_start"}));
    // Stops here on a wrong count, because the lines below index up to events[6].
    ASSERT_EQ(events.size(), 7u);
    EXPECT_EQ(ParameterNames(events[0]),
              (std::vector<std::string>{"GPU", "CPU", "RAM", "screen_res_x", "screen_res_y",
                                        "velmora_sdk_ver", "attribution_environment", "user_id"}));
    EXPECT_EQ(Text(events[0], "user_id"), VelmoraLauncher::UUID());
    EXPECT_EQ(ParameterNames(events[1]), (std::vector<std::string>{"level_id", "time", "ad_time"}));
    // Level ids count from 1, so L0 is reported as "1".
    EXPECT_EQ(Text(events[1], "level_id"), "1");
    EXPECT_EQ(ParameterNames(events[2]), (std::vector<std::string>{"level_id", "result", "time", "ad_time",
                                                                   "fps_avg", "fps_perc_1", "fps_perc_5"}));
    EXPECT_EQ(Text(events[2], "result"), "win");
    EXPECT_EQ(Text(events[3], "ad_format"), "INTER");
    EXPECT_EQ(Text(events[4], "level_id"), "2");
    EXPECT_EQ(Text(events[6], "level_id"), "3");
    EXPECT_EQ(Services().Analytics().UserProperty("screen"), "game");
    EXPECT_EQ(Services().Analytics().UserProperty("idfv"), f.App().DeviceIdentifier());
}

TEST(PublisherFlow, ADeclinedConsentStartsNoAnalyticsAndIsNotAskedAgain) {
    LevelFlowFixture f(PublisherOptions());
    WriteServices(f, "FR");
    f.WaitForLoad();
    Publisher::GDPR_screen_handler* screen = WaitForConsentScreen(f);
    ASSERT_NE(screen, nullptr);
    // A freeze the tutorial holds meanwhile outlives the consent screen's stop.
    engine::TimeScaleOwner::Set("tutorial", 0);
    Tap(f, screen->_declineButton);
    f.RunUntil([] { return VelmoraLauncher::InitSequenceComplete(); });
    // The consent source has let go by now; the composed scale stays 0 because the tutorial's
    // factor of 0 is still in the product.
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    engine::TimeScaleOwner::Clear("tutorial");
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(Services().Analytics().IsStarted());
    EXPECT_FALSE(Services().AdMediation().HasUserConsent());
    // Playing a level to its end gives the game something to report; with consent declined the
    // list must stay empty and the log say so.
    WinAndContinue(f);
    f.WaitForLoad();
    EXPECT_TRUE(Services().Analytics().Events().empty());
    EXPECT_TRUE(f.log.Contains("======[Consent was declined! Event wasn't logged!]======"));
    EXPECT_EQ(Publisher::ExternalData::ReadAnonUserDataFromFile()->Consent(),
              Publisher::ConsentValue::declined);
}

TEST(PublisherFlow, OutsideTheRegionAnalyticsStartWithoutAScreenAndTheGameRunsOn) {
    LevelFlowFixture f(PublisherOptions());
    WriteServices(f, "US");
    f.WaitForLoad();
    f.RunUntil([] { return VelmoraLauncher::InitSequenceComplete(); });
    EXPECT_TRUE(f.log.Contains("Country code: US| Is gdprCountry False"));
    EXPECT_FALSE(f.log.Contains("======[GDPR_DIALOGUIE_CALLED]======"));
    EXPECT_TRUE(Services().Analytics().IsStarted());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);

    // A second launcher destroys itself and fails; the first keeps running.
    VelmoraLauncher* first = VelmoraLauncher::Instance();
    engine::Node& extra = f.UI().GetNode().GetScene()->CreateNode("Launcher2");
    // AddComponent itself must throw, so reaching the line after it counts as a failure.
    try {
        extra.AddComponent<VelmoraLauncher>();
        ADD_FAILURE() << "a second launcher was accepted";
    } catch (const engine::InvalidOperationError& e) {
        EXPECT_STREQ(e.what(), "===[Duplicate launcher detected! Launch Aborted!]===");
    }
    // One frame lets the duplicate's removal run its course, which must leave Instance() pointing
    // at the first launcher.
    f.Frames(1);
    EXPECT_EQ(VelmoraLauncher::Instance(), first);
}

// Ad stand-ins that never fill, fail to display, or never report the close: the level flow goes on.
TEST(PublisherFlow, AFailingAdStandInNeverBlocksTheLevelFlow) {
    const struct {
        const char* name;
        nlohmann::json ads;
        const char* logged;
    } cases[] = {
        {"no fill", {{"failAllLoads", true}}, "Await for 4000 miliseconds"},
        {"display fails", {{"failDisplay", true}}, "[MyAds] Display failed"},
        // The close timeout is the only way on when the report is lost.
        {"closed report lost",
         {{"dropHiddenReport", true}},
         "[MyAds] No closed report for the interstitial 'Next Level'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureOptions o = PublisherOptions();
        o.interstitialCloseTimeout = 3;
        // Each case gets its own fixture, with the options set beforehand, so timers, log and
        // services start fresh.
        LevelFlowFixture f(o);
        WriteServices(f, "US", c.ads);
        f.WaitForLoad();
        f.Frames(150);
        WinAndContinue(f);
        f.Frames(150);  // the lost report times out after 3 s
        // The 150 frames cover 2.5 s of the 3 s timeout; waiting for the load runs the rest.
        f.WaitForLoad();
        EXPECT_EQ(f.CurrentLevelName(), "L1");
        // Five more seconds let a late close report or retry start a second continuation, which
        // would raise the count past 2.
        f.Frames(300);
        EXPECT_EQ(f.UI().loaded, 2);
        EXPECT_TRUE(f.log.Contains(c.logged));
    }
}

}  // namespace
