#pragma once
// Draws the ad-mediation stand-in's interstitial: a full-screen overlay above every window with
// the placement and a countdown; a tap on it counts as a click on the advertisement. Lives on the
// launcher's node; nothing is drawn (and the stand-in closes the overlay after its set time) when
// the run draws nothing.
#include <string>

#include "engine/platform/AdMediationStandIn.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Object.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace Publisher {

class AdOverlayView : public engine::Component, public engine::IAdOverlayView {
public:
    static constexpr int kSortOrder = 200;

    void Open(engine::AdFormat format, const std::string& placement) override;
    void SetRemaining(float seconds) override;
    void Close() override;
    bool Shows() const override;

    void OnDestroy() override;
    engine::Node* Overlay() const { return overlay_.Get(); }

private:
    engine::Ref<engine::Node> overlay_;
    engine::Ref<engine::Text> countdown_;
    int shownSeconds_ = -1;
};

}  // namespace Publisher
