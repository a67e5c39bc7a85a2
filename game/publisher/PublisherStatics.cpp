/*
 * Clears the layer's static state, the kit first and then the advertisement and analytics facades.
 */
#include "game/publisher/PublisherStatics.h"

#include "game/publisher/MyAdsManager.h"
#include "game/publisher/MyAnalyticsManager.h"
#include "game/publisher/VelmoraLauncher.h"

namespace Publisher {

void ResetPublisherStatics() {
    VelmoraLauncher::ResetKit();
    MyAdsManager::ResetState();
    MyAnalyticsManager::ResetState();
}

}  // namespace Publisher
