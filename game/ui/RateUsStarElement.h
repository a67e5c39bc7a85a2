#pragma once
// One star of the rate-us prompt: lit or not, and a click (of the button on its node) that
// reports the star.
#include "engine/core/Event.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Object.h"

namespace engine {
class Node;
}

class RateUsStarElement : public engine::Component {
public:
    engine::Event<RateUsStarElement*> OnSelected;
    engine::Ref<engine::Node> star;  // editor-set: the lit star's picture

    void Awake() override;
    void Enable(bool flag);
    bool IsEnabled() const { return _enabled; }
    // A pointer click on the star.
    void OnPointerClick();

private:
    bool _enabled = false;
};
