#pragma once
// The rate-us prompt: five stars (the first tap counts: it lights the stars up to the tapped one
// and reports a high rating for the fourth or fifth star) and a close button.
#include <vector>

#include "engine/core/Event.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Object.h"
#include "game/ui/RateUsStarElement.h"

namespace engine {
class Button;
}

class RateUsPopUp : public engine::Component {
public:
    engine::Event<> OnRatedHigh;
    engine::Event<> OnRatedNotHigh;
    engine::Event<> OnClosed;

    engine::Ref<engine::Node> content;                         // editor-set: the visible body
    engine::Ref<engine::Button> closeButton;                   // editor-set
    std::vector<engine::Ref<RateUsStarElement>> starElements;  // editor-set, first to fifth star

    engine::Node* ContentTransform() const { return content.Get(); }

    void Awake() override;
    void OnDestroy() override;
    // The close button's click.
    void CloseClicked();

private:
    void StarSelected(RateUsStarElement* star);
    void UnsubscribeStars();
};
