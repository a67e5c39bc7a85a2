/*
 * Decides when an interstitial or rewarded ad may start and calls the requester back when it ends.
 * An accepted request raises an action with the placement name, and the outcome returns through
 * the feedback and closed methods. Both kinds share isShowingAds, so one blocks the other, and the
 * end of either restarts the interval before the next interstitial. The state is kept outside the
 * component, while the timer and the watchdog run on the registered instance.
 */
#include "game/publisher/MyAdsManager.h"

#include "engine/core/Log.h"
#include "game/infrastructure/services/LevelFlowServices.h"
#include "game/publisher/MyAnalyticsManager.h"

namespace Publisher {

namespace {

struct State {
    engine::Ref<MyAdsManager> instance;
    bool isInterstitialLoaded = false;
    bool isRewardedLoaded = false;
    bool isShowingAds = false;
    bool interstitialTimerOver = false;
    // Callbacks wait here while an ad is showing and are taken out when it ends, so each runs once
    // per show.
    std::function<void()> interstitialClosed;
    std::function<void(bool)> rewardedClosed;
    bool gotReward = false;
    bool rewardedClicked = false;
    std::string interstitialPlaceName;
    std::string rewardedPlaceName;
    int request = 0;  // counts interstitial requests, so a late watchdog cannot end a newer one
};
State& S() {
    static State state;
    return state;
}

const char* Bool(bool b) {
    return b ? "True" : "False";
}

// The analytics facade's ad report lines for one show attempt.
void ReportShow(const char* type, const std::string& place, bool shown) {
    // An attempt that showed nothing sends this one event; a successful one sends three.
    MyAnalyticsManager::AdsEvent("video_ads_available", type, place, shown ? "success" : "not_available");
    if (!shown) return;
    MyAnalyticsManager::AdsEvent("video_ads_started", type, place, "start");
    MyAnalyticsManager::AdsEvent("video_ads_watch", type, place, "watched");
}

}  // namespace

MyAdsManager* MyAdsManager::Instance() {
    return S().instance.Get();
}
bool MyAdsManager::IsShowingAds() {
    return S().isShowingAds;
}
bool MyAdsManager::IsInterstitialTimerOver() {
    return S().interstitialTimerOver;
}
bool MyAdsManager::IsInterstitialLoaded() {
    return S().isInterstitialLoaded;
}

void MyAdsManager::ResetState() {
    // The listeners below are dropped along with the state, so anyone still interested must
    // subscribe again.
    S() = State{};
    InterstitialShowAction.Clear();
    RewardedShowAction.Clear();
    BannerShowAction.Clear();
    BannerHideAction.Clear();
    OnRewardedLoaded.Clear();
}

void MyAdsManager::Awake() {
    // The first instance to wake is registered. Later ones leave the state and the service alone,
    // and OnDestroy skips them too.
    if (S().instance) return;
    S().instance = this;
    Infrastructure::LevelFlowServices::SetAds(this);
}

void MyAdsManager::OnDestroy() {
    if (S().instance.Get() != this) return;
    // Cleared only while it still points here, so another service set in the meantime is kept.
    if (Infrastructure::LevelFlowServices::Ads() == this) Infrastructure::LevelFlowServices::SetAds(nullptr);
}

void MyAdsManager::Start() {
    StartTimer(interstitialFirstTimer);
}

void MyAdsManager::StartTimer(float seconds) {
    // An earlier timer left running would set interstitialTimerOver too soon and cut the new wait
    // short.
    StopRoutine(timer_);
    timer_ = StartRoutine(IntervalTimer(seconds));
}

engine::Routine MyAdsManager::IntervalTimer(float seconds) {
    co_await engine::Wait::Seconds(seconds);
    S().interstitialTimerOver = true;
    if (interstitialAutoShow) ShowInterstitial(nullptr, "default");
}

engine::Routine MyAdsManager::CloseWatchdog(int request) {
    co_await engine::Wait::RealSeconds(interstitialCloseTimeout);
    // The ad may have ended during the wait. The watchdog of request 3 does nothing once request 4
    // is showing.
    if (!S().isShowingAds || S().request != request) co_return;
    engine::Log::Warning("[MyAds] No closed report for the interstitial '{}' after {} s; continuing",
                         S().interstitialPlaceName, interstitialCloseTimeout);
    // Takes the same path as a normal close, so the requester's callback runs even if no closed
    // report comes.
    EndInterstitial("timeout");
}

void MyAdsManager::InterstitialShow(std::function<void()> interstitialClosed, const std::string& placeName) {
    ShowInterstitial(std::move(interstitialClosed), placeName);
}

void MyAdsManager::ShowInterstitial(std::function<void()> interstitialClosed, const std::string& placeName) {
    State& s = S();
    engine::Log::Message(
        "[MyAds] InterstitialShow isInterstitialLoaded - {}isShowingAds - {} interstitialTimerOver - {}",
        Bool(s.isInterstitialLoaded), Bool(s.isShowingAds), Bool(s.interstitialTimerOver));
    // A show needs a loaded ad, a finished interval and no other ad on screen. On refusal the
    // callback runs at once, so the caller carries on either way, and the flags stay as they were:
    // a finished interval remains finished for the next request.
    if (s.isShowingAds || !s.isInterstitialLoaded || !s.interstitialTimerOver) {
        if (interstitialClosed) interstitialClosed();
        return;
    }
    if (interstitialClosed) s.interstitialClosed = std::move(interstitialClosed);
    s.interstitialPlaceName = placeName;
    // The state is set before the action is raised at the end, so a listener that reports back
    // during the raise finds this ad marked as showing.
    s.isShowingAds = true;
    s.interstitialTimerOver = false;
    // The loaded ad is used up; InterstitialLoaded must be called again before another show can
    // pass.
    s.isInterstitialLoaded = false;
    int request = ++s.request;
    if (MyAdsManager* manager = s.instance.Get()) {
        manager->StopRoutine(manager->watchdog_);
        manager->watchdog_ = manager->StartRoutine(manager->CloseWatchdog(request));
    }
    InterstitialShowAction.Raise(placeName);
}

void MyAdsManager::InterstitialLoaded() {
    engine::Log::Message("[MyAds] InterstitialLoaded");
    S().isInterstitialLoaded = true;
}

void MyAdsManager::InterstitialShowFeedback(bool result, const std::string& mediatorName) {
    engine::Log::Message("[{}] InterstitialShowFeedback - isReady {}", mediatorName, Bool(result));
    ReportShow("interstitial", S().interstitialPlaceName, result);
    // Nothing appeared, so the request is closed here; otherwise the caller would wait until the
    // watchdog ran out.
    if (!result) InterstitialClosed();
}

void MyAdsManager::InterstitialClosed(bool) {
    // A closed report can arrive after a failure or the watchdog has ended the ad. Ignoring it
    // avoids restarting the interval a second time.
    if (!S().isShowingAds) {
        engine::Log::Debug("[MyAds] InterstitialClosed with no interstitial showing; ignored");
        return;
    }
    EndInterstitial("closed");
}

void MyAdsManager::FailedToShow(const std::string& errorCode) {
    engine::Log::Message("[MyAds] {}", errorCode);
    if (S().isShowingAds) EndInterstitial("failed");
}

void MyAdsManager::EndInterstitial(const char*) {
    State& s = S();
    engine::Log::Message("[MyAds] InterstitialClosed");
    s.isShowingAds = false;
    s.interstitialTimerOver = false;
    // Taken out and cleared first, then called last. A callback that asks for another ad therefore
    // meets the finished state, and a callback it registers is not wiped here.
    std::function<void()> closed = std::move(s.interstitialClosed);
    s.interstitialClosed = nullptr;
    if (MyAdsManager* manager = s.instance.Get()) {
        manager->StopRoutine(manager->watchdog_);
        manager->watchdog_ = {};
        manager->StartTimer(manager->interstitialLoopTimer);
    }
    if (closed) closed();
}

// ---- rewarded (complete, idle in this game) ---------------------------------------------------

void MyAdsManager::RewardedShow(std::function<void(bool)> rewardedClosed, const std::string& placeName) {
    State& s = S();
    engine::Log::Message("[MyAds] RewardedShow isShowingAds = {} _isRewardedLoaded = {}",
                         Bool(s.isShowingAds), Bool(s.isRewardedLoaded));
    // The interval is not checked for rewarded ads. A refusal answers false, meaning no reward.
    if (s.isShowingAds || !s.isRewardedLoaded) {
        if (rewardedClosed) rewardedClosed(false);
        return;
    }
    s.rewardedClosed = std::move(rewardedClosed);
    engine::Log::Message("[MyAds] RewardedShowAction(placeName = {})", placeName);
    s.isShowingAds = true;
    s.interstitialTimerOver = false;
    // Going through RewardedLoaded, not just the flag, also tells the subscribers that no rewarded
    // ad is ready now.
    RewardedLoaded(false);
    s.rewardedPlaceName = placeName;
    RewardedShowAction.Raise(placeName);
}

void MyAdsManager::RewardedLoaded(bool loaded) {
    engine::Log::Message("[MyAds] RewardedLoaded() - {}", Bool(loaded));
    S().isRewardedLoaded = loaded;
    OnRewardedLoaded.Raise(loaded);
}

void MyAdsManager::RewardedShowFeedback(bool available, const std::string& mediatorName) {
    engine::Log::Message("[{}] RewardedShowFeedback - isReady {}", mediatorName, Bool(available));
    ReportShow("rewarded", S().rewardedPlaceName, available);
    // Closes the request at once, so the caller still gets an answer.
    if (!available) RewardedClosed(false);
}

// The argument is unused: the answer given to the caller is gotReward, so RewardedReward has to
// come before the close.
void MyAdsManager::RewardedClosed(bool) {
    State& s = S();
    engine::Log::Message("[MyAds] RewardedClosed");
    s.isShowingAds = false;
    // Cleared again because an interval timer already running may have set it during the ad. The
    // next interstitial then waits for interstitialAfterRewardTimer.
    s.interstitialTimerOver = false;
    std::function<void(bool)> closed = std::move(s.rewardedClosed);
    s.rewardedClosed = nullptr;
    // Read and then reset, so a reward earned in this ad cannot count for the next one.
    bool got = s.gotReward;
    s.gotReward = false;
    s.rewardedClicked = false;
    if (MyAdsManager* manager = s.instance.Get()) manager->StartTimer(manager->interstitialAfterRewardTimer);
    if (closed) closed(got);
}

void MyAdsManager::RewardedReward() {
    S().gotReward = true;
}
void MyAdsManager::RewardedClicked() {
    S().rewardedClicked = true;
}

engine::SubscriptionToken MyAdsManager::RewardedEnable(std::function<void(bool)> handler) {
    bool loaded = S().isRewardedLoaded;
    // The handler learns the current state right away and later changes through the subscription.
    // This call has to come first, because the next line moves the handler away.
    if (handler) handler(loaded);
    return OnRewardedLoaded.Subscribe(std::move(handler));
}

void MyAdsManager::RewardedDisable(engine::SubscriptionToken handler) {
    OnRewardedLoaded.Unsubscribe(handler);
}

// Banner requests only raise their action; they neither read nor change the state shared by the
// other ads.
void MyAdsManager::BannerShow() {
    BannerShowAction.Raise();
}
void MyAdsManager::BannerHide() {
    BannerHideAction.Raise();
}

}  // namespace Publisher
