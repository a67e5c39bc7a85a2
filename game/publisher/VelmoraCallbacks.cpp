/*
 * Clears the kit's subscriber lists and picks the ad event group for a format.
 */
#include "game/publisher/VelmoraCallbacks.h"

namespace Publisher {

void VelmoraAdEvents::Clear() {
    OnAdLoadedEvent.Clear();
    OnAdLoadFailedEvent.Clear();
    OnAdDisplayedEvent.Clear();
    OnAdDisplayFailedEvent.Clear();
    OnAdClickedEvent.Clear();
    OnAdHiddenEvent.Clear();
    OnAdReceivedRewardEvent.Clear();
    OnAdExpandedEvent.Clear();
    OnAdCollapsedEvent.Clear();
    OnAdRevenuePaidEvent.Clear();
}

// Returns the shared group itself, so a subscription made through it lasts. Formats without a case
// of their own get Interstitial.
VelmoraAdEvents& VelmoraCallbacks::For(engine::AdFormat format) {
    switch (format) {
        case engine::AdFormat::Rewarded:
            return Rewarded;
        case engine::AdFormat::Banner:
            return Banner;
        case engine::AdFormat::MediumRectangle:
            return MREC;
        default:
            return Interstitial;
    }
}

// Subscribers keep their own flags, so VelmoraIntegration and VelmoraEventQueue need their Reset()
// too before they can subscribe again.
void VelmoraCallbacks::Reset() {
    OnVelmoraInitialized.Clear();
    OnVelmoraInitializedWithConsentStatus.Clear();
    OnRemoteConfigRecived.Clear();
    OnAdMediationInitialized.Clear();
    OnApplicationQuit.Clear();
    OnApplicationPause.Clear();
    OnApplicationResume.Clear();
    for (VelmoraAdEvents* events : {&Interstitial, &Rewarded, &Banner, &MREC}) events->Clear();
}

}  // namespace Publisher
