#pragma once
// A battle button for pause or game speed. `_action` "pause" toggles the pause and shows the
// `play` icon while paused, `pause` otherwise; "speed" steps x1 -> x2 -> x3 -> x1 and shows the
// speed in `_caption`. The look follows the state however it changed (keys too).
#include <string>

#include "engine/runtime/Component.h"
#include "engine/runtime/Object.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class GameSpeedButton : public engine::Component {
public:
    void Start() override;
    void Update() override;

    // Editor-set.
    std::string _action = "pause";  // "pause" or "speed"
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::Text> _caption;

private:
    void Click();
    void Refresh(bool force);

    int shown_ = -1;  // the state last drawn: paused 0/1, or the speed
};
