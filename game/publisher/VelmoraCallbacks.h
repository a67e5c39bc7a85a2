#pragma once
// The kit's event hub: start-up reports, the app's quit/pause/resume, and one group of ad events
// per format (re-raised from the ad-mediation SDK by AdMediationInitializer). Subscribers that can
// be destroyed unsubscribe when they are. Reset() forgets every subscriber (a new run, tests).
#include <string>

#include "engine/core/Event.h"
#include "engine/platform/AdMediationStandIn.h"
#include "game/publisher/ConsentValue.h"

namespace Publisher {

struct VelmoraAdEvents {
    engine::Event<const std::string&> OnAdLoadedEvent;
    engine::Event<const std::string&, int> OnAdLoadFailedEvent;  // unit, error code
    engine::Event<const std::string&> OnAdDisplayedEvent;
    engine::Event<const std::string&, const std::string&> OnAdDisplayFailedEvent;  // unit, message
    engine::Event<const std::string&> OnAdClickedEvent;
    engine::Event<const std::string&> OnAdHiddenEvent;
    engine::Event<const std::string&> OnAdReceivedRewardEvent;
    engine::Event<const std::string&> OnAdExpandedEvent;
    engine::Event<const std::string&> OnAdCollapsedEvent;
    engine::Event<const std::string&, const engine::AdRevenue&> OnAdRevenuePaidEvent;
    void Clear();
};

struct VelmoraCallbacks {
    static inline engine::Event<> OnVelmoraInitialized;
    static inline engine::Event<ConsentValue> OnVelmoraInitializedWithConsentStatus;
    static inline engine::Event<const std::string&, int> OnRemoteConfigRecived;  // A/B group, test
    static inline engine::Event<const engine::AdMediationConfiguration&> OnAdMediationInitialized;
    static inline engine::Event<> OnApplicationQuit;
    static inline engine::Event<> OnApplicationPause;
    static inline engine::Event<> OnApplicationResume;

    static inline VelmoraAdEvents Interstitial;
    static inline VelmoraAdEvents Rewarded;
    static inline VelmoraAdEvents Banner;
    static inline VelmoraAdEvents MREC;

    static VelmoraAdEvents& For(engine::AdFormat format);
    static void Reset();
};

}  // namespace Publisher
