/*
 * Keeps one process-wide set of service pointers and routes the level flow's calls through it. The
 * setters fill or clear a slot, and each forwarding call reads its slot afresh, so a service can
 * come or go between calls.
 */
#include "game/infrastructure/services/LevelFlowServices.h"

#include <memory>

#include "engine/core/Log.h"

namespace Infrastructure {

namespace {
struct Registered {
    IAdsManager* ads = nullptr;
    IAnalyticsManager* analytics = nullptr;
    IRateUsManager* rateUs = nullptr;
};
// The function-local static is built on first use, so a service may register during static
// initialisation of another source file.
Registered& Services() {
    static Registered services;
    return services;
}
}  // namespace

void LevelFlowServices::SetAds(IAdsManager* ads) {
    Services().ads = ads;
}
void LevelFlowServices::SetAnalytics(IAnalyticsManager* analytics) {
    Services().analytics = analytics;
}
void LevelFlowServices::SetRateUs(IRateUsManager* rateUs) {
    Services().rateUs = rateUs;
}
IAdsManager* LevelFlowServices::Ads() {
    return Services().ads;
}
IAnalyticsManager* LevelFlowServices::Analytics() {
    return Services().analytics;
}
IRateUsManager* LevelFlowServices::RateUs() {
    return Services().rateUs;
}

void LevelFlowServices::InterstitialShow(std::function<void()> interstitialClosed,
                                         const std::string& placeName) {
    IAdsManager* ads = Services().ads;
    if (!ads) {
        engine::Log::Debug("No ads service: '{}' continues without an interstitial", placeName);
        // Runs before this function returns, so the caller must be ready for its continuation at
        // that point.
        if (interstitialClosed) interstitialClosed();
        return;
    }
    // Shared because std::function may copy the callback: every copy then sees the same flag,
    // where a bool captured by value would be separate in each.
    auto fired = std::make_shared<bool>(false);
    ads->InterstitialShow(
        [fired, placeName, closed = std::move(interstitialClosed)] {
            if (*fired) {
                engine::Log::Warning("Interstitial '{}' reported closed twice; ignored the second",
                                     placeName);
                return;
            }
            *fired = true;
            // The flag is already set here, so a repeated close report raised from inside the
            // continuation is dropped too.
            if (closed) closed();
        },
        placeName);
}

void LevelFlowServices::Report(const std::function<void(IAnalyticsManager&)>& report) {
    if (IAnalyticsManager* analytics = Services().analytics) report(*analytics);
}

void LevelFlowServices::IncreaseNumberOfSessions() {
    if (IRateUsManager* rateUs = Services().rateUs) rateUs->IncreaseNumberOfSessions();
}

}  // namespace Infrastructure
