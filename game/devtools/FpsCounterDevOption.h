#pragma once
// The panel's switch for the frame-rate display. It never closes the panel.
#include <string>

#include "engine/runtime/Object.h"
#include "game/devtools/DevOption.h"
#include "game/devtools/FpsCounter.h"

class FpsCounterDevOption : public DevOption {
public:
    void Init() override;
    void Draw() override;

    void RefreshToggleText();
    void ToggleVisibility();
    const std::string& ToggleText() const { return _toggleText; }

private:
    engine::Ref<FpsCounter> _fpsCounter;
    std::string _toggleText;
    bool _isVisibleFpsCounter = false;
};
