/*
 * Turns game calls and ad callbacks into analytics events and ad requests, with the timers, flags
 * and consent value in one state behind S(). Initialize() subscribes the handlers; OnConsent
 * stores the player's choice, and OnKitReady marks the kit ready and starts the session clock.
 * Showing an interstitial or rewarded ad raises m_OnAdOpen, and its hidden or failed callback
 * raises m_OnAdClosed. Level events read and restart the timers, then go through
 * VelmoraEventQueue, which comes back to LogToService to send them. Consent must arrive before the
 * ready report, because only a refusal already stored holds back the first-launch data.
 */
#include "game/publisher/VelmoraIntegration.h"

#include <chrono>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/OutsideServices.h"
#include "engine/runtime/Time.h"
#include "engine/storage/KeyValueStore.h"
#include "game/publisher/ExternalData.h"
#include "game/publisher/VelmoraCallbacks.h"
#include "game/publisher/VelmoraEventQueue.h"
#include "game/publisher/VelmoraLogger.h"
#include "game/publisher/VelmoraSettings.h"

namespace Publisher {

namespace {

struct State {
    bool subscribed = false;
    bool initialized = false;
    ConsentValue consent = ConsentValue::none;
    VelmoraInternalTimer session{"Session_Timer"};
    VelmoraInternalTimer background{"BackGround_Timer"};
    VelmoraInternalTimer adInterrupter{"AdInterupter_Timer"};
    std::unique_ptr<FPS_MeasureTool> fps;
    bool bannerWaiting = false;
    std::string lastRewardType = "other";
    bool sessionWasCounting = false;  // at the last move to the background
    std::vector<engine::SubscriptionToken> tokens;
};
State& S() {
    static State state;
    return state;
}

engine::AdMediationStandIn* Mediation() {
    return engine::OutsideServices::HasCurrent() ? &engine::OutsideServices::Current().AdMediation()
                                                 : nullptr;
}

// An empty result means that the unit is switched off or has no id, and the ad calls then do
// nothing. Platforms other than iPhone get the Android unit.
std::string Unit(const AdUnitSettings& unit) {
    if (!unit.use) return {};
    return engine::Application::Current().Platform() == engine::PlatformKind::IPhonePlayer ? unit.iosUnit
                                                                                           : unit.androidUnit;
}

std::unique_ptr<VelmoraAnalicsEvent> NewEvent(std::string name) {
    auto event = std::make_unique<VelmoraAnalicsEvent>();
    event->m_eventName = std::move(name);
    return event;
}

void AddTextIfAny(VelmoraAnalicsEvent& e, const char* name, const std::string& value) {
    if (!value.empty()) e.Add(VelmoraEventParameter::Text(name, value));
}

}  // namespace

const char* InterstitialTypesName(InterstitialTypes type) {
    return type == InterstitialTypes::menu ? "menu" : "game";
}

std::string AdRewardTypeName(AdRewardType type) {
    // Names are looked up by enum position, so the default list must keep the order of
    // AdRewardType: skin has value 2 and takes the third entry. A fresh settings object is used,
    // not Instance(), so configured values don't change the names; the reference keeps that
    // temporary alive until the return.
    const auto& names = VelmoraSettings().general.m_defaultArRewardTypes;  // the defaults hold every name
    auto i = static_cast<std::size_t>(type);
    return i < names.size() ? names[i] : "other";
}

const char* LevelFinishedResultName(LevelFinishedResult result) {
    switch (result) {
        case LevelFinishedResult::lose:
            return "lose";
        case LevelFinishedResult::manual_restart:
            return "manual_restart";
        default:
            return "win";
    }
}

// ---- wiring ----------------------------------------------------------------------------------

void VelmoraIntegration::Initialize() {
    State& s = S();
    // A second pass would subscribe the handlers twice, and each hidden ad would then count twice
    // towards its milestones.
    if (s.subscribed) return;
    s.subscribed = true;
    s.fps = std::make_unique<FPS_MeasureTool>(VelmoraSettings::Instance().general.m_fpsMeasurementIntervals);
    VelmoraCallbacks::OnVelmoraInitialized.Subscribe(&OnKitReady);
    VelmoraCallbacks::OnVelmoraInitializedWithConsentStatus.Subscribe(&OnConsent);
    VelmoraCallbacks::OnApplicationPause.Subscribe(&OnPause);
    VelmoraCallbacks::OnApplicationResume.Subscribe(&OnResume);
    // Open and close only start and pause the timer, so several ads between two level events add
    // up: ads of 15 and 30 seconds give 45.
    m_OnAdOpen.Subscribe([] { S().adInterrupter.PlayTimer(); });
    m_OnAdClosed.Subscribe([] { S().adInterrupter.PauseTimer(); });
    // The close is raised before the count, so the ad timer stops first. The new total is saved,
    // then compared with the marks: a count of 20 schedules opt_int_20, 21 schedules nothing.
    VelmoraCallbacks::Interstitial.OnAdHiddenEvent.Subscribe([](const std::string&) {
        m_OnAdClosed.Raise();
        int count = ExternalData::StatsData().CountNewInter();
        ExternalData::SaveStatsData();
        CountMilestone(count, {10, 20, 40}, "opt_int_");
    });
    // A failed display must close as well, or the timer started by the show call would keep
    // running; it doesn't count towards the statistics.
    VelmoraCallbacks::Interstitial.OnAdDisplayFailedEvent.Subscribe(
        [](const std::string&, const std::string&) { m_OnAdClosed.Raise(); });
    VelmoraCallbacks::Rewarded.OnAdHiddenEvent.Subscribe([](const std::string&) {
        m_OnAdClosed.Raise();
        int count = ExternalData::StatsData().CountNewReward();
        ExternalData::SaveStatsData();
        CountMilestone(count, {2, 5, 10}, "opt_rew_");
    });
    VelmoraCallbacks::Rewarded.OnAdDisplayFailedEvent.Subscribe(
        [](const std::string&, const std::string&) { m_OnAdClosed.Raise(); });
    VelmoraCallbacks::Rewarded.OnAdReceivedRewardEvent.Subscribe([](const std::string&) {
        auto e = NewEvent("ad_watched");
        e->Add(VelmoraEventParameter::Text("ad_network", "StandInNetwork"))
            .Add(VelmoraEventParameter::Text("reward_type", S().lastRewardType));
        Schedule(std::move(e));
    });
    // std::pair decays the literals to const char*, which gives the four entries one type despite
    // their different lengths.
    for (auto [events, format] :
         {std::pair{&VelmoraCallbacks::Interstitial, "INTER"},
          std::pair{&VelmoraCallbacks::Rewarded, "REWARDED"}, std::pair{&VelmoraCallbacks::Banner, "BANNER"},
          std::pair{&VelmoraCallbacks::MREC, "MREC"}}) {
        // The format is copied into the handler because the loop variable is gone when revenue
        // arrives; the pointer stays valid, since a string literal lives as long as the program.
        events->OnAdRevenuePaidEvent.Subscribe(
            [format = format](const std::string& unit, const engine::AdRevenue& revenue) {
                auto e = NewEvent("ad_impression");
                e->Add(VelmoraEventParameter::Text("ad_platform", "LocalMediation"))
                    .Add(VelmoraEventParameter::Text("ad_source", revenue.networkName))
                    .Add(VelmoraEventParameter::Text("ad_unit_name", unit))
                    .Add(VelmoraEventParameter::Text("ad_format", format))
                    .Add(VelmoraEventParameter::Double("value", revenue.revenue))
                    .Add(VelmoraEventParameter::Text("currency", "USD"));
                Schedule(std::move(e));
            });
    }
}

void VelmoraIntegration::Reset() {
    // Replaces the state as a whole, so timers, consent and the waiting banner go back to their
    // defaults. Handlers on VelmoraCallbacks are not touched here; call VelmoraCallbacks::Reset()
    // as well, or the next Initialize() adds a second set.
    S() = State{};
    m_OnAdOpen.Clear();
    m_OnAdClosed.Clear();
}

bool VelmoraIntegration::IsInitialized() {
    return S().initialized;
}
ConsentValue VelmoraIntegration::ConsentStatus() {
    return S().consent;
}

void VelmoraIntegration::OnConsent(ConsentValue value) {
    S().consent = value;
}

void VelmoraIntegration::OnKitReady() {
    State& s = S();
    // Set first, so events scheduled from here on go out at once and ShowBanner() no longer waits.
    s.initialized = true;
    if (ExternalData::IsFirstLaunch() && IsConsentValid()) {
        if (engine::KeyValueStore::HasCurrent()) engine::KeyValueStore::Current().SetInt("InitSended", 1);
        const engine::HardwareInfo& hw = engine::Application::Current().Hardware();
        VelmoraAnalicsEvent init;
        init.m_eventName = "Init";
        init.Add(VelmoraEventParameter::Text("GPU", hw.graphicsDeviceName))
            .Add(VelmoraEventParameter::Text("CPU", hw.processorType))
            .Add(VelmoraEventParameter::Long("RAM", hw.systemMemoryMB))
            .Add(VelmoraEventParameter::Long("screen_res_x", hw.screenWidth))
            .Add(VelmoraEventParameter::Long("screen_res_y", hw.screenHeight))
            .Add(VelmoraEventParameter::Text("velmora_sdk_ver", VelmoraGeneralSettings::kVersion))
            .Add(VelmoraEventParameter::Text("attribution_environment",
                                             VelmoraSettings::Instance().attribution.environment))
            .Add(VelmoraEventParameter::Text("user_id", ExternalData::AnonUserData().m_uuid));
        LogToService(init);
        SetUserProperty("custom_first_open_time",
                        std::to_string(static_cast<long long>(VelmoraInternalTimer::Now())));
    }
    SetUserProperty("screen", "menu");
    s.background.ResetTimer();
    s.adInterrupter.ResetTimer();
    s.session.ResetTimer();
    s.session.PlayTimer();
}

// ---- ads -------------------------------------------------------------------------------------

std::string VelmoraIntegration::InterstitialUnit() {
    return Unit(VelmoraSettings::Instance().adMediation.interstitial);
}
std::string VelmoraIntegration::RewardedUnit() {
    return Unit(VelmoraSettings::Instance().adMediation.rewarded);
}
std::string VelmoraIntegration::BannerUnit() {
    return Unit(VelmoraSettings::Instance().adMediation.banner);
}

bool VelmoraIntegration::IsInterstitialReady() {
    engine::AdMediationStandIn* m = Mediation();
    std::string unit = InterstitialUnit();
    // Absent services and an empty unit count as not ready, so the show calls may use Mediation()
    // without testing it again.
    return m && !unit.empty() && m->IsReady(unit);
}

bool VelmoraIntegration::IsRewardedReady() {
    engine::AdMediationStandIn* m = Mediation();
    std::string unit = RewardedUnit();
    return m && !unit.empty() && m->IsReady(unit);
}

void VelmoraIntegration::ShowInterstitial(InterstitialTypes type) {
    if (!IsInterstitialReady()) {
        engine::Log::Warning("Ad was not redy!");
        return;
    }
    Mediation()->Show(InterstitialUnit(), InterstitialTypesName(type),
                      engine::Application::Current().DeviceIdentifier());
    m_OnAdOpen.Raise();
}

void VelmoraIntegration::ShowInterstitial() {
    if (!IsInterstitialReady()) {
        engine::Log::Warning("Ad was not redy!");
        return;
    }
    Mediation()->Show(InterstitialUnit(), "", engine::Application::Current().DeviceIdentifier());
    m_OnAdOpen.Raise();
}

void VelmoraIntegration::ShowRewarded(AdRewardType type) {
    if (!IsRewardedReady()) {
        engine::Log::Message("AD Not ready!");
        return;
    }
    // Stored before Show(), because the reward callback reads it to fill ad_watched.
    S().lastRewardType = AdRewardTypeName(type);
    Mediation()->Show(RewardedUnit(), S().lastRewardType, engine::Application::Current().DeviceIdentifier());
    m_OnAdOpen.Raise();
    // Scheduled when the ad is requested, while ad_watched waits for the reward, so an ad that
    // gives no reward leaves an ad_attempt alone.
    auto e = NewEvent("ad_attempt");
    e->Add(VelmoraEventParameter::Text("reward_type", S().lastRewardType));
    Schedule(std::move(e));
}

void VelmoraIntegration::ShowBanner() {
    engine::AdMediationStandIn* m = Mediation();
    std::string unit = BannerUnit();
    if (!m || unit.empty()) return;
    if (!S().initialized) {
        if (S().bannerWaiting) return;
        S().bannerWaiting = true;
        engine::Log::Message("======[Initilizetion incomplete BANNER show delayed]======");
        // The token exists only after Subscribe() returns, yet the handler needs it to unsubscribe
        // itself; the shared pointer is captured first and filled afterwards.
        auto token = std::make_shared<engine::SubscriptionToken>();
        *token = VelmoraCallbacks::OnVelmoraInitialized.Subscribe([token] {
            engine::Log::Message("======[Initilizetion finished showing BANNER]======");
            S().bannerWaiting = false;
            if (engine::AdMediationStandIn* mediation = Mediation()) {
                mediation->SetBannerCustomData(BannerUnit(),
                                               engine::Application::Current().DeviceIdentifier());
                mediation->ShowBanner(BannerUnit());
            }
            VelmoraCallbacks::OnVelmoraInitialized.Unsubscribe(*token);
        });
        return;
    }
    m->ShowBanner(unit);
}

void VelmoraIntegration::HideBanner() {
    if (engine::AdMediationStandIn* m = Mediation(); m && !BannerUnit().empty()) m->HideBanner(BannerUnit());
}

// ---- analytics -------------------------------------------------------------------------------

bool VelmoraIntegration::IsConsentValid() {
    // A consent of none passes, so events raised before the player's choice can queue;
    // LogToService() tests again when they leave.
    if (S().consent != ConsentValue::declined) return true;
    engine::Log::Message("======[Consent was declined! Event wasn't logged!]======");
    return false;
}

void VelmoraIntegration::Schedule(std::unique_ptr<VelmoraAnalicsEvent> event) {
    VelmoraEventQueue::ScheduleEvent(std::move(event));
}

void VelmoraIntegration::LogToService(const VelmoraAnalicsEvent& event) {
    if (!IsConsentValid() || !engine::OutsideServices::HasCurrent()) return;
    std::vector<engine::AnalyticsStandIn::Parameter> parameters;
    parameters.reserve(event.m_eventParameters.size());
    for (const VelmoraEventParameter& p : event.m_eventParameters) {
        switch (p.valueType) {
            case VelmoraParameterType::str:
                parameters.push_back({p.m_paramName, p.m_stringValue});
                break;
            case VelmoraParameterType::lng:
                parameters.push_back({p.m_paramName, p.m_longValue});
                break;
            case VelmoraParameterType::doubl:
                parameters.push_back({p.m_paramName, p.m_doubleValue});
                break;
            // A parameter made without a factory has no value type and is left out; the rest of
            // the event is still sent.
            case VelmoraParameterType::none:
                break;
        }
    }
    engine::OutsideServices::Current().Analytics().LogEvent(event.m_eventName, parameters);
}

void VelmoraIntegration::SetUserProperty(const std::string& name, const std::string& value) {
    // Tests consent directly rather than through IsConsentValid(), whose log line speaks of an
    // event.
    if (S().consent == ConsentValue::declined || !engine::OutsideServices::HasCurrent()) return;
    engine::OutsideServices::Current().Analytics().SetUserProperty(name, value);
}

double VelmoraIntegration::FinishSessionTimer() {
    // Returns the seconds since the last level event and starts the next stretch. With the kit
    // ready at 0, a start at 40 and an end at 130, level_start sends 40 and level_end 90; time in
    // the background is left out.
    double seconds = S().session.FinishTimerGetTime();
    S().session.PlayTimer();
    return seconds;
}

void VelmoraIntegration::RaiseLevelStartEvent(const std::string& level_id, bool measureFPS,
                                              const std::string& skin, const std::string& gameType) {
    State& s = S();
    auto e = NewEvent("level_start");
    e->Add(VelmoraEventParameter::Text("level_id", level_id))
        .Add(VelmoraEventParameter::Long("time", static_cast<std::int64_t>(FinishSessionTimer())))
        .Add(
            VelmoraEventParameter::Long("ad_time", static_cast<std::int64_t>(s.adInterrupter.CurrentTime())));
    AddTextIfAny(*e, "skin", skin);
    AddTextIfAny(*e, "type", gameType);
    // The event is logged with the new level_id already set but with screen still at its old
    // value. The id is captured by copy, because the event may wait in the queue after this call
    // has ended.
    e->Attach(DispatchOrder::BeforeLog, [level_id] { SetUserProperty("level_id", level_id); });
    e->Attach(DispatchOrder::AfterLog, [] { SetUserProperty("screen", "game"); });
    // The value is already in the event; finishing the timer zeroes it, so level_end reports just
    // the ads since this start.
    s.adInterrupter.FinishTimerGetTime();
    if (measureFPS && s.fps) {
        if (s.fps->IsMeasuring()) {
            engine::Log::Warning(
                "===[FPS measurment was not over properly! Force stop previos measurment.]===");
            // A level left without a finished event keeps its measurement running; it is stopped
            // here and its result dropped before the new one starts.
            s.fps->StopMeasure();
        }
        s.fps->StartMeasure(engine::Time::UnscaledDeltaTime());
    }
    Schedule(std::move(e));
}

void VelmoraIntegration::RaiseLevelFinishedEvent(const std::string& level_id, LevelFinishedResult result,
                                                 const std::string& reason, const std::string& enemy,
                                                 const std::string& gameType) {
    State& s = S();
    auto e = NewEvent("level_end");
    e->Add(VelmoraEventParameter::Text("level_id", level_id))
        .Add(VelmoraEventParameter::Text("result", LevelFinishedResultName(result)))
        .Add(VelmoraEventParameter::Long("time", static_cast<std::int64_t>(FinishSessionTimer())))
        .Add(
            VelmoraEventParameter::Long("ad_time", static_cast<std::int64_t>(s.adInterrupter.CurrentTime())));
    AddTextIfAny(*e, "reason", reason);
    AddTextIfAny(*e, "enemy", enemy);
    AddTextIfAny(*e, "type", gameType);
    s.adInterrupter.FinishTimerGetTime();
    // Frame-rate values are added only if a measurement is running, so level_end lacks the three
    // fps fields when none was started.
    if (s.fps && s.fps->IsMeasuring()) {
        FpsResult fps = s.fps->StopMeasure();
        e->Add(VelmoraEventParameter::Long("fps_avg", fps.fps_avg))
            .Add(VelmoraEventParameter::Long("fps_perc_1", fps.fps_perc_1))
            .Add(VelmoraEventParameter::Long("fps_perc_5", fps.fps_perc_5));
    }
    // Runs after the log, so level_end itself is still recorded under the game screen.
    e->Attach(DispatchOrder::AfterLog, [] { SetUserProperty("screen", "menu"); });
    Schedule(std::move(e));
    // Counted after the event is scheduled, so a milestone follows its level_end in the queue; a
    // lost or restarted level counts too.
    int count = ExternalData::StatsData().CountNewLevel();
    ExternalData::SaveStatsData();
    CountMilestone(count, {5, 10, 20}, "opt_lvl_");
}

void VelmoraIntegration::RaiseTutoralEvent(const std::string& stepName, int stepNum) {
    auto e = NewEvent("tutoral");
    e->Add(VelmoraEventParameter::Text("step_name", stepName))
        .Add(VelmoraEventParameter::Long("step_num", stepNum));
    Schedule(std::move(e));
}

// Fires on equality, not on passing a mark: with marks 5, 10 and 20 a count of 10 schedules
// opt_lvl_10 and 11 schedules nothing. A counter that grew by more than one could skip a mark.
void VelmoraIntegration::CountMilestone(int count, std::initializer_list<int> marks, const char* prefix) {
    for (int mark : marks)
        if (count == mark) Schedule(NewEvent(prefix + std::to_string(mark)));
}

// ---- background ------------------------------------------------------------------------------

void VelmoraIntegration::OnPause() {
    State& s = S();
    s.background.ResetTimer();
    s.background.PlayTimer();
    // Remembered so that a short stay in the background doesn't start a session timer that wasn't
    // running before.
    s.sessionWasCounting = s.session.IsCounting();
    if (s.sessionWasCounting) s.session.PauseTimer();
    engine::Log::Message("APP MOVE IN BACKGROUND! STARTING BACKGROUND TIMER!");
}

void VelmoraIntegration::OnResume() {
    State& s = S();
    double away = s.background.FinishTimerGetTime();
    // Exactly 300 seconds already counts as too long: the session starts again from zero and the
    // ad time is dropped. After 299 seconds the session goes on from its paused total, without the
    // time away.
    if (away >= timeUntilTimerReset) {
        s.adInterrupter.ResetTimer();
        s.session.ResetTimer();
        s.session.PlayTimer();
        engine::Log::Message("Application was too long in background mode! {} seconds in background!",
                             static_cast<long long>(away));
    } else {
        if (s.sessionWasCounting) s.session.PlayTimer();
        engine::Log::Message("APP MOVE OUT OF BACKGROUND! STOPING BACKGROUND TIMER!");
        engine::Log::Message("Application was {} seconds in background", static_cast<long long>(away));
    }
}

VelmoraInternalTimer& VelmoraIntegration::SessionTimer() {
    return S().session;
}
VelmoraInternalTimer& VelmoraIntegration::BackGroundTimer() {
    return S().background;
}
VelmoraInternalTimer& VelmoraIntegration::AdInterrupterTimer() {
    return S().adInterrupter;
}
// Makes a tool with default settings when Initialize() hasn't run. Initialize() and Reset()
// replace or drop it, so don't keep the reference across them.
FPS_MeasureTool& VelmoraIntegration::FpsMeasure() {
    if (!S().fps) S().fps = std::make_unique<FPS_MeasureTool>();
    return *S().fps;
}

void VelmoraIntegration::Tick(float realFrameSeconds) {
    if (S().fps) S().fps->Tick(realFrameSeconds);
}

}  // namespace Publisher
