/*
 * Connects the mediation SDK's callbacks to the game's event hub and keeps interstitial and
 * rewarded ads loading. InitializeFormats subscribes the handlers and starts the first loads. From
 * then on a handler drops callbacks for foreign units and passes the rest on; a hidden ad or a
 * failed display starts the next load directly, while a failed load queues a delayed one. Tick
 * counts those delays down, so without regular calls a failed load is not retried.
 */
#include "game/publisher/AdMediationInitializer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "game/publisher/VelmoraCallbacks.h"
#include "game/publisher/VelmoraIntegration.h"
#include "game/publisher/VelmoraSettings.h"

namespace Publisher {

using engine::AdFormat;

AdMediationInitializer::AdMediationInitializer(engine::AdMediationStandIn& sdk) : sdk_(sdk) {}

AdMediationInitializer::~AdMediationInitializer() {
    // The handlers are bound to this object, so they have to be removed before it goes away. The
    // SDK is held by reference and must still exist at this point.
    if (!subscribed_) return;
    sdk_.OnLoaded.Unsubscribe(this, &AdMediationInitializer::OnLoaded);
    sdk_.OnLoadFailed.Unsubscribe(this, &AdMediationInitializer::OnLoadFailed);
    sdk_.OnDisplayed.Unsubscribe(this, &AdMediationInitializer::OnDisplayed);
    sdk_.OnDisplayFailed.Unsubscribe(this, &AdMediationInitializer::OnDisplayFailed);
    sdk_.OnClicked.Unsubscribe(this, &AdMediationInitializer::OnClicked);
    sdk_.OnHidden.Unsubscribe(this, &AdMediationInitializer::OnHidden);
    sdk_.OnRewardReceived.Unsubscribe(this, &AdMediationInitializer::OnReward);
    sdk_.OnRevenuePaid.Unsubscribe(this, &AdMediationInitializer::OnRevenue);
}

float AdMediationInitializer::RetryDelaySeconds(int attempts) {
    // Clamping the exponent caps the wait: 1 attempt gives 2 seconds, 3 give 8, and 6 or 20 both
    // give 64.
    return std::pow(2.0f, static_cast<float>(std::clamp(attempts, 0, 6)));
}

std::string AdMediationInitializer::UnitOf(AdFormat format) const {
    switch (format) {
        case AdFormat::Interstitial:
            return VelmoraIntegration::InterstitialUnit();
        case AdFormat::Rewarded:
            return VelmoraIntegration::RewardedUnit();
        case AdFormat::Banner:
            return VelmoraIntegration::BannerUnit();
        default:
            return {};
    }
}

bool AdMediationInitializer::Ours(AdFormat format, const std::string& unit) const {
    // UnitOf returns an empty string for a format it does not handle, so without the first test a
    // callback with an empty unit would match such a format.
    return !unit.empty() && unit == UnitOf(format);
}

void AdMediationInitializer::InitializeFormats() {
    // A repeated call starts the loads again but must not subscribe twice, or each SDK callback
    // would be handled and re-raised twice.
    if (!subscribed_) {
        subscribed_ = true;
        sdk_.OnLoaded.Subscribe(this, &AdMediationInitializer::OnLoaded);
        sdk_.OnLoadFailed.Subscribe(this, &AdMediationInitializer::OnLoadFailed);
        sdk_.OnDisplayed.Subscribe(this, &AdMediationInitializer::OnDisplayed);
        sdk_.OnDisplayFailed.Subscribe(this, &AdMediationInitializer::OnDisplayFailed);
        sdk_.OnClicked.Subscribe(this, &AdMediationInitializer::OnClicked);
        sdk_.OnHidden.Subscribe(this, &AdMediationInitializer::OnHidden);
        sdk_.OnRewardReceived.Subscribe(this, &AdMediationInitializer::OnReward);
        sdk_.OnRevenuePaid.Subscribe(this, &AdMediationInitializer::OnRevenue);
    }
    const VelmoraAdMediationSettings& s = VelmoraSettings::Instance().adMediation;
    if (s.interstitial.use) {
        if (UnitOf(AdFormat::Interstitial).empty())
            engine::Log::Message(
                "===[Interstitial Ad Unit is EMPTY! Interstitial Initialization Skipped!]===");
        else
            Load(AdFormat::Interstitial);
    }
    // A rewarded format without a unit is skipped with no message, unlike the interstitial above.
    if (s.rewarded.use && !UnitOf(AdFormat::Rewarded).empty()) Load(AdFormat::Rewarded);
    // For banners only the missing unit is reported; no banner load is started here.
    if (s.banner.use && UnitOf(AdFormat::Banner).empty())
        engine::Log::Message("===[BANNER Ad Unit is EMPTY! BANNER Initialization Skipped!]===");
}

void AdMediationInitializer::Load(AdFormat format) {
    // The unit is looked up on each load, so a delayed reload uses the unit configured at that
    // moment.
    std::string unit = UnitOf(format);
    if (!unit.empty()) sdk_.Load(format, unit);
}

void AdMediationInitializer::Tick(float realSeconds) {
    // Take the due reloads first: a load may fail at once and schedule another.
    std::vector<AdFormat> due;
    // Each entry counts down on its own: a 2-second delay with ticks of 0.5 seconds becomes due on
    // the fourth tick.
    for (Delayed& d : delayed_)
        if ((d.remaining -= realSeconds) <= 0) due.push_back(d.format);
    // Uses the same test as the loop above, so exactly the entries copied to the due list are
    // removed.
    std::erase_if(delayed_, [](const Delayed& d) { return d.remaining <= 0; });
    // Loading comes after the removal, so a failure reported from inside Load can append to the
    // delayed list without upsetting a running iteration. The new entry first counts down on the
    // next Tick.
    for (AdFormat format : due) Load(format);
}

void AdMediationInitializer::OnLoaded(AdFormat format, const std::string& unit) {
    if (!Ours(format, unit)) return;
    if (format == AdFormat::Interstitial) {
        engine::Log::Message("Interstitial loaded");
        // Success ends the run of failures, so the next failure waits 2 seconds again, whatever
        // the delay had grown to.
        interstitialRetryAttempt = 0;
    } else if (format == AdFormat::Rewarded) {
        engine::Log::Message("Rewarded ad loaded");
        rewardedRetryAttempt = 0;
    }
    VelmoraCallbacks::For(format).OnAdLoadedEvent.Raise(unit);
}

void AdMediationInitializer::OnLoadFailed(AdFormat format, const std::string& unit, int code) {
    if (!Ours(format, unit)) return;
    int& attempts = format == AdFormat::Rewarded ? rewardedRetryAttempt : interstitialRetryAttempt;
    // Counted before the delay is computed, so the first failure waits 2 seconds and not 1.
    ++attempts;
    float delay = RetryDelaySeconds(attempts);
    engine::Log::Message("{} failed to load with error code: {}",
                         format == AdFormat::Rewarded ? "Rewarded ad" : "Interstitial", code);
    VelmoraCallbacks::For(format).OnAdLoadFailedEvent.Raise(unit, code);
    // The delay is in seconds and is converted for the log only: a third failure in a row logs
    // 8000.
    engine::Log::Message("Await for {} miliseconds", static_cast<long long>(delay * 1000));
    // Tick performs the reload. Retrying right here could recurse if the SDK reports the failure
    // from within the load call.
    delayed_.push_back({delay, format});
}

void AdMediationInitializer::OnDisplayed(AdFormat format, const std::string& unit) {
    if (Ours(format, unit)) VelmoraCallbacks::For(format).OnAdDisplayedEvent.Raise(unit);
}

void AdMediationInitializer::OnDisplayFailed(AdFormat format, const std::string& unit,
                                             const std::string& message) {
    if (!Ours(format, unit)) return;
    engine::Log::Message("{} failed to display with error code: {}",
                         format == AdFormat::Rewarded ? "Rewarded ad" : "Interstitial", message);
    VelmoraCallbacks::For(format).OnAdDisplayFailedEvent.Raise(unit, message);
    // No delay and no failure count here: the wait applies to failed loads, not to failed
    // displays. Listeners hear of the failure before the next load starts.
    Load(format);
}

void AdMediationInitializer::OnClicked(AdFormat format, const std::string& unit) {
    if (Ours(format, unit)) VelmoraCallbacks::For(format).OnAdClickedEvent.Raise(unit);
}

void AdMediationInitializer::OnHidden(AdFormat format, const std::string& unit) {
    if (!Ours(format, unit)) return;
    engine::Log::Message("{}",
                         format == AdFormat::Rewarded ? "Rewarded ad dismissed" : "Interstitial dismissed");
    VelmoraCallbacks::For(format).OnAdHiddenEvent.Raise(unit);
    // Replaces the ad that was just shown. Raising the hidden event first means listeners learn of
    // the dismissal before any callback from the new load.
    Load(format);
}

void AdMediationInitializer::OnReward(AdFormat format, const std::string& unit) {
    // Only passes the reward on; the reload waits for the hidden callback.
    if (Ours(format, unit)) VelmoraCallbacks::For(format).OnAdReceivedRewardEvent.Raise(unit);
}

void AdMediationInitializer::OnRevenue(AdFormat format, const std::string& unit,
                                       const engine::AdRevenue& revenue) {
    if (Ours(format, unit)) VelmoraCallbacks::For(format).OnAdRevenuePaidEvent.Raise(unit, revenue);
}

}  // namespace Publisher
