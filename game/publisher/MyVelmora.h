#pragma once
// The bridge between the game's ads facade and the kit: it turns MyAdsManager's show actions into
// the kit's show calls and the kit's ad events back into the facade's reports.
#include <string>

#include "engine/platform/AdMediationStandIn.h"
#include "engine/runtime/Component.h"

namespace Publisher {

struct Enums {
    enum class AdsResult {
        None = 0,
        Success = 1,
        NotAvailable = 2,
        Start = 3,
        Fail = 4,
        Watched = 5,
        Canceled = 6,
        Clicked = 7
    };
};

class MyVelmora : public engine::Component {
public:
    bool _isDebug = false;         // editor-set, not consulted
    bool _bannerAutoShow = false;  // editor-set

    static Enums::AdsResult AdsResult();
    int RetryAttempt() const { return _retryAttempt; }
    // Seconds until the pending reload step (0: none pending).
    float PendingReloadSeconds() const { return reloadIn_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void OnAdMediationInitialized(const engine::AdMediationConfiguration& configuration);
    void InterstitialShowAction(const std::string& placeName);
    void RewardedShowAction(const std::string& placeName);
    void BannerShowAction();
    void BannerHideAction();

    void OnInterstitialLoaded(const std::string& unit);
    void OnInterstitialLoadFailed(const std::string& unit, int code);
    void OnInterstitialDisplayFailed(const std::string& unit, const std::string& message);
    void OnInterstitialHidden(const std::string& unit);
    void OnInterstitialClicked(const std::string& unit);
    void OnInterstitialDisplayed(const std::string& unit);
    void OnRewardedLoaded(const std::string& unit);
    void OnRewardedLoadFailed(const std::string& unit, int code);
    void OnRewardedDisplayFailed(const std::string& unit, const std::string& message);
    void OnRewardedHidden(const std::string& unit);
    void OnRewardedClicked(const std::string& unit);
    void OnRewardedReward(const std::string& unit);
    void OnBannerLoaded(const std::string& unit);
    void ScheduleReload();
    void Unsubscribe();

    int _bannerLoadCounter = 0;
    int _retryAttempt = 0;
    float reloadIn_ = 0;
    bool kitSubscribed_ = false;
};

}  // namespace Publisher
