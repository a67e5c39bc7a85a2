/*
 * Hooks the upgrade panel's exit button to Hide, after the base class's Awake.
 */
#include "game/ui/UpgradeWindow.h"

#include "game/ui/MyButton.h"
#include "game/ui/StatUpgradeViewGroup.h"

namespace UI {

void UpgradeWindow::Awake() {
    CanvasGroupBased::Awake();
    if (MyButton* exit = _exit.Get()) exit->OnClick.Subscribe(this, &UpgradeWindow::Hide);
}

}  // namespace UI
