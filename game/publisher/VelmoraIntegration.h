#pragma once
// The kit's static facade. Ads: readiness tests and show calls against the configured units of
// the ad-mediation SDK. Analytics: the level, tutorial and kit events (queued until the kit is
// ready, dropped when the player declined consent), the session, background and ad-interruption
// timers, the frame-rate measurement over a level and the statistics milestones.
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/platform/AdMediationStandIn.h"
#include "game/publisher/ConsentValue.h"
#include "game/publisher/FPS_MeasureTool.h"
#include "game/publisher/VelmoraAnalicsEvent.h"
#include "game/publisher/VelmoraInternalTimer.h"

namespace Publisher {

enum class InterstitialTypes { game = 0, menu = 1 };
const char* InterstitialTypesName(InterstitialTypes type);

enum class AdRewardType {
    revive,
    multiply,
    skin,
    skin_1,
    skin_2,
    skin_3,
    coins_1,
    coins_2,
    coins_3,
    bonus_level,
    upgrade_attack,
    upgrade_def,
    upgrade_speed,
    upgrade_spawn,
    upgrade_hp,
    upgrade_income,
    other,
    win_screen_coinsx2,
    lab_upgrade,
    win_screen_getSkin,
    daily_claimx3,
    daily_restore,
    daily,
    milestone
};
std::string AdRewardTypeName(AdRewardType type);

enum class LevelFinishedResult { win = 0, lose = 1, manual_restart = 2 };
const char* LevelFinishedResultName(LevelFinishedResult result);

class VelmoraIntegration {
public:
    // Subscribes to the kit's reports (once per run; Reset() undoes it).
    static void Initialize();
    static void Reset();

    // ---- ads ----
    static std::string InterstitialUnit();
    static std::string RewardedUnit();
    static std::string BannerUnit();
    static bool IsInterstitialReady();
    static bool IsRewardedReady();
    static void ShowInterstitial(InterstitialTypes type);
    static void ShowInterstitial();
    static void ShowRewarded(AdRewardType type);
    static void ShowBanner();
    static void HideBanner();
    static inline engine::Event<> m_OnAdOpen;
    static inline engine::Event<> m_OnAdClosed;

    // ---- analytics ----
    static void RaiseLevelStartEvent(const std::string& level_id, bool measureFPS, const std::string& skin,
                                     const std::string& gameType);
    static void RaiseLevelFinishedEvent(const std::string& level_id, LevelFinishedResult result,
                                        const std::string& reason, const std::string& enemy,
                                        const std::string& gameType);
    static void RaiseTutoralEvent(const std::string& stepName, int stepNum);
    // False (with its log line) when the player declined consent.
    static bool IsConsentValid();
    static ConsentValue ConsentStatus();
    static bool IsInitialized();

    // Logs one event to the analytics service at once (the queue's dispatch, the "Init" event).
    static void LogToService(const VelmoraAnalicsEvent& event);
    static void SetUserProperty(const std::string& name, const std::string& value);

    static VelmoraInternalTimer& SessionTimer();
    static VelmoraInternalTimer& BackGroundTimer();
    static VelmoraInternalTimer& AdInterrupterTimer();
    static FPS_MeasureTool& FpsMeasure();
    // Advances the frame-rate measurement (the launcher calls it once per frame, real time).
    static void Tick(float realFrameSeconds);

    static constexpr double timeUntilTimerReset = 300;  // seconds in the background

private:
    static void OnKitReady();
    static void OnConsent(ConsentValue value);
    static void OnPause();
    static void OnResume();
    static void CountMilestone(int count, std::initializer_list<int> marks, const char* prefix);
    static void Schedule(std::unique_ptr<VelmoraAnalicsEvent> event);
    static double FinishSessionTimer();
};

}  // namespace Publisher
