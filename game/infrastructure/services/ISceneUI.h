#pragma once
// What the main controller needs of the game scene's UI: it is initialised once with the level
// manager controller and turns its buttons into these four events.
#include "engine/core/Event.h"

namespace Infrastructure {
class LevelManagerController;
}

namespace UI {

class ISceneUI {
public:
    engine::Event<> OnTapToPlayClicked;
    engine::Event<> OnRestartInGameClicked;
    engine::Event<> OnRestartOnLoseClicked;
    engine::Event<> OnContinueClicked;

    virtual ~ISceneUI() = default;
    // Subscribes the UI to the current level manager (after the main controller did).
    virtual void Init(Infrastructure::LevelManagerController& levelManagerController) = 0;
    // Activates or deactivates the nodes of every window (the developer panel's hide-all).
    virtual void SetActiveAllWindow(bool active) { (void)active; }
};

}  // namespace UI
