#pragma once
// The settings menu's vibration switch. The switch flips before the click's own haptic is asked
// for, so turning vibration off plays no pulse for that click and turning it on plays one. The
// choice is flushed at once: it survives a crash as well as a quit.
#include <string>

#include "game/ui/MyButton.h"

namespace UI {

class VibroButton : public MyButton {
public:
    void ClickButton() override;
    void ChangeImage();

    void Start() override;

    // Editor-set.
    engine::Ref<engine::Image> _targetImage;
    std::string _onImage;  // sprite names
    std::string _offImage;
};

}  // namespace UI
