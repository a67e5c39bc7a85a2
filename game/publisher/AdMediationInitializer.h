#pragma once
// The kit's wrapper around the ad-mediation SDK: once the SDK has initialised it sets up each
// enabled format, keeps one advertisement of each loaded (reloading after every load failure,
// hide and display failure, waiting 2, 4, 8 ... 64 seconds after consecutive failures), and
// re-raises the SDK's callbacks on the kit's event hub. Delays run in real time (Tick).
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/AdMediationStandIn.h"

namespace Publisher {

class AdMediationInitializer {
public:
    explicit AdMediationInitializer(engine::AdMediationStandIn& sdk);
    ~AdMediationInitializer();
    AdMediationInitializer(const AdMediationInitializer&) = delete;
    AdMediationInitializer& operator=(const AdMediationInitializer&) = delete;

    // Subscribes the formats and starts their loads (the SDK has initialised).
    void InitializeFormats();
    void Tick(float realSeconds);

    // Seconds to wait after `attempts` consecutive load failures: 2^min(6, attempts).
    static float RetryDelaySeconds(int attempts);

    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;

private:
    void OnLoaded(engine::AdFormat format, const std::string& unit);
    void OnLoadFailed(engine::AdFormat format, const std::string& unit, int code);
    void OnDisplayed(engine::AdFormat format, const std::string& unit);
    void OnDisplayFailed(engine::AdFormat format, const std::string& unit, const std::string& message);
    void OnClicked(engine::AdFormat format, const std::string& unit);
    void OnHidden(engine::AdFormat format, const std::string& unit);
    void OnReward(engine::AdFormat format, const std::string& unit);
    void OnRevenue(engine::AdFormat format, const std::string& unit, const engine::AdRevenue& revenue);
    void Load(engine::AdFormat format);
    std::string UnitOf(engine::AdFormat format) const;
    bool Ours(engine::AdFormat format, const std::string& unit) const;

    struct Delayed {
        float remaining;
        engine::AdFormat format;
    };
    engine::AdMediationStandIn& sdk_;
    bool subscribed_ = false;
    std::vector<Delayed> delayed_;
};

}  // namespace Publisher
