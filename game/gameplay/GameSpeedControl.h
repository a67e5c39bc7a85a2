#pragma once
// The game scene's keyboard shortcuts for pause (Space) and speed (1, 2, 3). Entering the scene
// restores the saved speed unpaused; leaving it drops both factors, so menus run at x1.
#include "engine/runtime/Component.h"

class GameSpeedControl : public engine::Component {
public:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
};
