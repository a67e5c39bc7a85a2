/*
 * Connects MyAdsManager's show actions to the kit and passes the kit's ad events back. Awake waits
 * for the mediation to report that it is initialized, and only then are the ad events subscribed.
 * A show request checks readiness, calls the kit and answers with a feedback call; the later
 * close, failure or reward arrives through the ad events. Load failures of both full-screen kinds
 * share one retry counter and one countdown, which Update runs down.
 */
#include "game/publisher/MyVelmora.h"

#include "engine/core/Log.h"
#include "engine/runtime/Time.h"
#include "game/publisher/AdMediationInitializer.h"
#include "game/publisher/MyAdsManager.h"
#include "game/publisher/VelmoraCallbacks.h"
#include "game/publisher/VelmoraIntegration.h"

namespace Publisher {

namespace {
// One value for the process, written only by the interstitial handlers; rewarded ads leave it
// unchanged.
Enums::AdsResult g_adsResult = Enums::AdsResult::None;
}

Enums::AdsResult MyVelmora::AdsResult() {
    return g_adsResult;
}

void MyVelmora::Awake() {
    VelmoraCallbacks::OnAdMediationInitialized.Subscribe(this, &MyVelmora::OnAdMediationInitialized);
}

// Only the show actions follow the enabled state. The kit's ad events stay subscribed until
// OnDestroy, so an advertisement already on screen can still report its end while this component
// is disabled.
void MyVelmora::OnEnable() {
    MyAdsManager::InterstitialShowAction.Subscribe(this, &MyVelmora::InterstitialShowAction);
    MyAdsManager::RewardedShowAction.Subscribe(this, &MyVelmora::RewardedShowAction);
    MyAdsManager::BannerShowAction.Subscribe(this, &MyVelmora::BannerShowAction);
    MyAdsManager::BannerHideAction.Subscribe(this, &MyVelmora::BannerHideAction);
}

void MyVelmora::OnDisable() {
    MyAdsManager::InterstitialShowAction.Unsubscribe(this, &MyVelmora::InterstitialShowAction);
    MyAdsManager::RewardedShowAction.Unsubscribe(this, &MyVelmora::RewardedShowAction);
    MyAdsManager::BannerShowAction.Unsubscribe(this, &MyVelmora::BannerShowAction);
    MyAdsManager::BannerHideAction.Unsubscribe(this, &MyVelmora::BannerHideAction);
}

void MyVelmora::OnDestroy() {
    VelmoraCallbacks::OnAdMediationInitialized.Unsubscribe(this, &MyVelmora::OnAdMediationInitialized);
    Unsubscribe();
}

void MyVelmora::OnAdMediationInitialized(const engine::AdMediationConfiguration&) {
    // A repeated initialization report must not subscribe the handlers twice, or each ad event
    // would be handled twice.
    if (kitSubscribed_) return;
    kitSubscribed_ = true;
    VelmoraAdEvents& i = VelmoraCallbacks::Interstitial;
    i.OnAdLoadedEvent.Subscribe(this, &MyVelmora::OnInterstitialLoaded);
    i.OnAdLoadFailedEvent.Subscribe(this, &MyVelmora::OnInterstitialLoadFailed);
    i.OnAdDisplayFailedEvent.Subscribe(this, &MyVelmora::OnInterstitialDisplayFailed);
    i.OnAdHiddenEvent.Subscribe(this, &MyVelmora::OnInterstitialHidden);
    i.OnAdClickedEvent.Subscribe(this, &MyVelmora::OnInterstitialClicked);
    i.OnAdDisplayedEvent.Subscribe(this, &MyVelmora::OnInterstitialDisplayed);
    VelmoraAdEvents& r = VelmoraCallbacks::Rewarded;
    r.OnAdLoadedEvent.Subscribe(this, &MyVelmora::OnRewardedLoaded);
    r.OnAdLoadFailedEvent.Subscribe(this, &MyVelmora::OnRewardedLoadFailed);
    r.OnAdDisplayFailedEvent.Subscribe(this, &MyVelmora::OnRewardedDisplayFailed);
    r.OnAdHiddenEvent.Subscribe(this, &MyVelmora::OnRewardedHidden);
    r.OnAdClickedEvent.Subscribe(this, &MyVelmora::OnRewardedClicked);
    r.OnAdReceivedRewardEvent.Subscribe(this, &MyVelmora::OnRewardedReward);
    VelmoraCallbacks::Banner.OnAdLoadedEvent.Subscribe(this, &MyVelmora::OnBannerLoaded);
    // Comes after the subscriptions so that the load of this banner is counted too.
    if (_bannerAutoShow) VelmoraIntegration::ShowBanner();
}

// Mirrors OnAdMediationInitialized line by line: a handler added there must be removed here, or
// the event would keep pointing at a destroyed component. Does nothing if the mediation never
// reported.
void MyVelmora::Unsubscribe() {
    if (!kitSubscribed_) return;
    kitSubscribed_ = false;
    VelmoraAdEvents& i = VelmoraCallbacks::Interstitial;
    i.OnAdLoadedEvent.Unsubscribe(this, &MyVelmora::OnInterstitialLoaded);
    i.OnAdLoadFailedEvent.Unsubscribe(this, &MyVelmora::OnInterstitialLoadFailed);
    i.OnAdDisplayFailedEvent.Unsubscribe(this, &MyVelmora::OnInterstitialDisplayFailed);
    i.OnAdHiddenEvent.Unsubscribe(this, &MyVelmora::OnInterstitialHidden);
    i.OnAdClickedEvent.Unsubscribe(this, &MyVelmora::OnInterstitialClicked);
    i.OnAdDisplayedEvent.Unsubscribe(this, &MyVelmora::OnInterstitialDisplayed);
    VelmoraAdEvents& r = VelmoraCallbacks::Rewarded;
    r.OnAdLoadedEvent.Unsubscribe(this, &MyVelmora::OnRewardedLoaded);
    r.OnAdLoadFailedEvent.Unsubscribe(this, &MyVelmora::OnRewardedLoadFailed);
    r.OnAdDisplayFailedEvent.Unsubscribe(this, &MyVelmora::OnRewardedDisplayFailed);
    r.OnAdHiddenEvent.Unsubscribe(this, &MyVelmora::OnRewardedHidden);
    r.OnAdClickedEvent.Unsubscribe(this, &MyVelmora::OnRewardedClicked);
    r.OnAdReceivedRewardEvent.Unsubscribe(this, &MyVelmora::OnRewardedReward);
    VelmoraCallbacks::Banner.OnAdLoadedEvent.Unsubscribe(this, &MyVelmora::OnBannerLoaded);
}

void MyVelmora::InterstitialShowAction(const std::string&) {
    // Set before the kit is called, so that whatever the ad events report afterwards replaces it.
    g_adsResult = Enums::AdsResult::Watched;
    bool shown = false;
    if (VelmoraIntegration::IsInterstitialReady()) {
        VelmoraIntegration::ShowInterstitial(InterstitialTypes::game);
        shown = true;
    }
    // Sent whether or not an advertisement was ready, because the facade still holds the caller's
    // continuation and has to learn that nothing was shown.
    MyAdsManager::InterstitialShowFeedback(shown, "default");
}

void MyVelmora::RewardedShowAction(const std::string&) {
    bool shown = false;
    if (VelmoraIntegration::IsRewardedReady()) {
        VelmoraIntegration::ShowRewarded(AdRewardType::other);
        shown = true;
    }
    // As with interstitials, the facade gets an answer in both cases.
    MyAdsManager::RewardedShowFeedback(shown, "default");
}

void MyVelmora::BannerShowAction() {
    VelmoraIntegration::ShowBanner();
}
void MyVelmora::BannerHideAction() {
    VelmoraIntegration::HideBanner();
}

// The reload step only waits: the kit already reloads after every failure, hide and display
// failure. Its delay is capped like the kit's (2, 4 ... 64 s), however many failures in a row.
void MyVelmora::ScheduleReload() {
    // Callers raise the counter first, so the first failure asks for the delay of attempt 1, not
    // 0. A further failure replaces a countdown still running.
    reloadIn_ = AdMediationInitializer::RetryDelaySeconds(_retryAttempt);
}

void MyVelmora::Update() {
    if (reloadIn_ <= 0) return;
    // Unscaled time keeps the countdown independent of the game's time scale.
    reloadIn_ -= engine::Time::UnscaledDeltaTime();
    if (reloadIn_ <= 0) {
        // Removes the negative remainder, since PendingReloadSeconds promises 0 when nothing is
        // pending.
        reloadIn_ = 0;
        engine::Log::Debug("[MyVelmora] reload step (loading is the kit's)");
    }
}

void MyVelmora::OnInterstitialLoaded(const std::string&) {
    MyAdsManager::InterstitialLoaded();
    // A load of either kind resets the shared counter, so the next failure starts again from the
    // shortest delay. A countdown already running is left to finish.
    _retryAttempt = 0;
}

void MyVelmora::OnInterstitialLoadFailed(const std::string&, int) {
    ++_retryAttempt;
    ScheduleReload();
}

void MyVelmora::OnInterstitialDisplayFailed(const std::string&, const std::string& message) {
    g_adsResult = Enums::AdsResult::Fail;
    MyAdsManager::FailedToShow(message);
}

void MyVelmora::OnInterstitialHidden(const std::string&) {
    // A click outlasts the hide: displayed, clicked, hidden ends as Clicked, while displayed,
    // hidden ends as Canceled.
    if (g_adsResult != Enums::AdsResult::Clicked) g_adsResult = Enums::AdsResult::Canceled;
    MyAdsManager::InterstitialClosed(true);
}

void MyVelmora::OnInterstitialClicked(const std::string&) {
    g_adsResult = Enums::AdsResult::Clicked;
}

void MyVelmora::OnInterstitialDisplayed(const std::string&) {
    g_adsResult = Enums::AdsResult::Watched;
}

void MyVelmora::OnRewardedLoaded(const std::string&) {
    MyAdsManager::RewardedLoaded(true);
    _retryAttempt = 0;
}

void MyVelmora::OnRewardedLoadFailed(const std::string&, int) {
    // Unlike a failed interstitial load, this one is also reported to the facade, which tracks
    // rewarded availability.
    MyAdsManager::RewardedLoaded(false);
    ++_retryAttempt;
    ScheduleReload();
}

// A display failure ends the request with false, while a hidden advertisement ends it with true.
// The reward itself travels separately, through OnRewardedReward.
void MyVelmora::OnRewardedDisplayFailed(const std::string&, const std::string&) {
    MyAdsManager::RewardedClosed(false);
}

void MyVelmora::OnRewardedHidden(const std::string&) {
    MyAdsManager::RewardedClosed(true);
}

void MyVelmora::OnRewardedClicked(const std::string&) {
    MyAdsManager::RewardedClicked();
}

void MyVelmora::OnRewardedReward(const std::string&) {
    MyAdsManager::RewardedReward();
}

void MyVelmora::OnBannerLoaded(const std::string&) {
    ++_bannerLoadCounter;
}

}  // namespace Publisher
