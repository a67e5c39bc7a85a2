#pragma once
// The small button that opens the developer panel. With `_isEnable` off it deactivates itself and
// the panel never exists for the player.
#include "engine/runtime/Component.h"
#include "engine/runtime/Object.h"

class DevPanelWindow;

class DevPanelButton : public engine::Component {
public:
    bool _isEnable = false;  // editor-set

    void Awake() override;
    void Click();
    DevPanelWindow* Panel() const { return _devPanelWindow.Get(); }

private:
    void Draw();
    engine::Ref<DevPanelWindow> _devPanelWindow;  // the panel among the button's children
};
