#pragma once
// The outside services of this build: the local stand-ins, made together from one settings file
// of the content ("publisher/services.json") and advanced together by Tick(real seconds).
// One set is current per process; the publisher layer reaches it through Current().
#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/AdMediationStandIn.h"
#include "engine/platform/AnalyticsStandIn.h"
#include "engine/platform/AttributionStandIn.h"
#include "engine/platform/RemoteConfigStandIn.h"

namespace engine {

struct OutsideServicesSettings {
    AdMediationStandInSettings adMediation;
    std::string remoteConfigFile = "remote-config.json";  // relative to the player's data folder
    float remoteConfigFetchSeconds = 0.2f;
    float attributionStartSeconds = 0.1f;
    float socialInitializeSeconds = 0.1f;

    // Missing members keep their defaults; a wrong one throws ContentError naming file and path.
    static OutsideServicesSettings Load(const std::string& file);
};

class OutsideServices {
public:
    // `dataFolder`: where the remote-config file lives; `database`: the player's database (the
    // analytics tables), empty for a memory one.
    OutsideServices(const OutsideServicesSettings& settings, const std::filesystem::path& dataFolder,
                    const std::filesystem::path& database);

    AdMediationStandIn& AdMediation() { return adMediation_; }
    AnalyticsStandIn& Analytics() { return analytics_; }
    RemoteConfigStandIn& RemoteConfig() { return remoteConfig_; }
    AttributionStandIn& Attribution() { return attribution_; }
    SocialStandIn& Social() { return social_; }

    void Tick(float realSeconds);

    static bool HasCurrent();
    // Throws InvalidOperationError when none is set.
    static OutsideServices& Current();
    static void SetCurrent(OutsideServices* services);

private:
    AdMediationStandIn adMediation_;
    AnalyticsStandIn analytics_;
    RemoteConfigStandIn remoteConfig_;
    AttributionStandIn attribution_;
    SocialStandIn social_;
};

}  // namespace engine
