#pragma once
// The outside services the level flow reports to (ads, analytics, the rate-us counter), each an
// implementation registered by its owner for as long as it lives. The calls go through here so
// the flow does not depend on which of them exist in a build:
//   - no ads service: no advertisement is shown, so the continuation runs at once;
//   - no analytics or rate-us service: nothing is reported.
#include <functional>
#include <string>

#include "game/infrastructure/services/IAdsManager.h"
#include "game/infrastructure/services/IAnalyticsManager.h"
#include "game/infrastructure/services/IRateUsManager.h"

namespace Infrastructure {

class LevelFlowServices {
public:
    // Registration (null unregisters). The caller keeps the object alive while registered.
    static void SetAds(IAdsManager* ads);
    static void SetAnalytics(IAnalyticsManager* analytics);
    static void SetRateUs(IRateUsManager* rateUs);
    static IAdsManager* Ads();
    static IAnalyticsManager* Analytics();
    static IRateUsManager* RateUs();

    // Runs `interstitialClosed` exactly once, whatever the ads service does: a second call from
    // it is dropped with a warning, so one advertisement can never load two levels.
    static void InterstitialShow(std::function<void()> interstitialClosed, const std::string& placeName);
    // Calls `report` on the analytics service when there is one.
    static void Report(const std::function<void(IAnalyticsManager&)>& report);
    static void IncreaseNumberOfSessions();
};

}  // namespace Infrastructure
