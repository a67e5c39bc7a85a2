/*
 * Tells the engine's component registry which publisher components exist and which of their
 * members can be set from outside the code, pairing each with a text name.
 */
#include "game/publisher/PublisherComponents.h"

#include "engine/runtime/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/publisher/GDPR_screen_handler.h"
#include "game/publisher/MyAdsManager.h"
#include "game/publisher/MyAnalyticsManager.h"
#include "game/publisher/MyVelmora.h"
#include "game/publisher/StudioSettings.h"
#include "game/publisher/VelmoraLauncher.h"

namespace Publisher {

// Each name is a string separate from the C++ identifier, so renaming a class or member here does
// not rename its key. Both have to stay in step with the data that uses them, including unusual
// spellings such as m_aceptButton.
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
    // Registered without fields: this component and the next two take nothing from the editor.
    registry.Register<MyAnalyticsManager>("MyAnalyticsManager");
    registry.Register<LevelLengthTimer>("LevelLengthTimer");
    registry.Register<StudioSettings>("StudioSettings");
    registry.Register<GDPR_screen_handler>("GDPR_screen_handler")
        .Field("m_messageText", &GDPR_screen_handler::m_messageText)
        .Field("m_aceptButton", &GDPR_screen_handler::m_aceptButton)
        .Field("_declineButton", &GDPR_screen_handler::_declineButton)
        .Field("_termsButton", &GDPR_screen_handler::_termsButton)
        .Field("_privacyButton", &GDPR_screen_handler::_privacyButton);
}

}  // namespace Publisher
