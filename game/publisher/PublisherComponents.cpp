#include "game/publisher/PublisherComponents.h"

#include "engine/runtime/ComponentRegistry.h"
#include "game/publisher/MyAdsManager.h"
#include "game/publisher/MyAnalyticsManager.h"
#include "game/publisher/MyVelmora.h"
#include "game/publisher/StudioSettings.h"
#include "game/publisher/VelmoraLauncher.h"

namespace Publisher {

void RegisterPublisherComponents() {
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<VelmoraLauncher>("VelmoraLauncher")
        .Field("m_consoleTemplate", &VelmoraLauncher::m_consoleTemplate);
    registry.Register<MyAdsManager>("MyAdsManager")
        .Field("enableAds", &MyAdsManager::enableAds)
        .Field("interstitialFirstTimer", &MyAdsManager::interstitialFirstTimer)
        .Field("interstitialLoopTimer", &MyAdsManager::interstitialLoopTimer)
        .Field("interstitialAfterRewardTimer", &MyAdsManager::interstitialAfterRewardTimer)
        .Field("interstitialAutoShow", &MyAdsManager::interstitialAutoShow)
        .Field("interstitialCloseTimeout", &MyAdsManager::interstitialCloseTimeout);
    registry.Register<MyVelmora>("MyVelmora")
        .Field("_isDebug", &MyVelmora::_isDebug)
        .Field("_bannerAutoShow", &MyVelmora::_bannerAutoShow);
    registry.Register<MyAnalyticsManager>("MyAnalyticsManager");
    registry.Register<LevelLengthTimer>("LevelLengthTimer");
    registry.Register<StudioSettings>("StudioSettings");
}

}  // namespace Publisher
