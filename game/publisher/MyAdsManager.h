#pragma once
// The advertisement facade the game calls between levels (through IAdsManager). It paces
// interstitials (none in the first interval, then at least the loop interval between two),
// holds the continuation of a request and runs it exactly once: at once when no advertisement can
// be shown, otherwise when it has gone, failed to display, or its closed report did not come
// within the close timeout. The state is static, one copy per process; bridges subscribe to the
// show actions.
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/runtime/Component.h"
#include "game/infrastructure/services/IAdsManager.h"

namespace Publisher {

class MyAdsManager : public engine::Component, public Infrastructure::IAdsManager {
public:
    // Editor-set.
    bool enableAds = true;  // not consulted
    float interstitialFirstTimer = 60;
    float interstitialLoopTimer = 40;
    float interstitialAfterRewardTimer = 30;
    bool interstitialAutoShow = false;
    // Real seconds after which an interstitial whose closed report never came counts as closed.
    float interstitialCloseTimeout = 90;

    static MyAdsManager* Instance();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // IAdsManager.
    void InterstitialShow(std::function<void()> interstitialClosed, const std::string& placeName) override;

    static void ShowInterstitial(std::function<void()> interstitialClosed, const std::string& placeName);
    static void InterstitialLoaded();
    static void InterstitialShowFeedback(bool result, const std::string& mediatorName);
    static void InterstitialClosed(bool result = true);
    static void FailedToShow(const std::string& errorCode);

    static void RewardedShow(std::function<void(bool)> rewardedClosed, const std::string& placeName);
    static void RewardedLoaded(bool loaded);
    static void RewardedShowFeedback(bool available, const std::string& mediatorName);
    static void RewardedClosed(bool available);
    static void RewardedReward();
    static void RewardedClicked();
    // Subscribes `handler` and calls it at once with the current availability.
    static engine::SubscriptionToken RewardedEnable(std::function<void(bool)> handler);
    static void RewardedDisable(engine::SubscriptionToken handler);

    static void BannerShow();
    static void BannerHide();

    static bool IsShowingAds();
    static bool IsInterstitialTimerOver();
    static bool IsInterstitialLoaded();

    static inline engine::Event<const std::string&> InterstitialShowAction;
    static inline engine::Event<const std::string&> RewardedShowAction;
    static inline engine::Event<> BannerShowAction;
    static inline engine::Event<> BannerHideAction;
    static inline engine::Event<bool> OnRewardedLoaded;

    // Forgets the static state (a new run in the same process: tests, tools).
    static void ResetState();

private:
    void StartTimer(float seconds);
    engine::Routine IntervalTimer(float seconds);
    engine::Routine CloseWatchdog(int request);
    static void EndInterstitial(const char* why);

    engine::RoutineHandle timer_{};
    engine::RoutineHandle watchdog_{};
};

}  // namespace Publisher
