#pragma once
// The upgrade panel of the game window: the three stat cards and an exit button that hides it.
#include "game/ui/CanvasGroupBased.h"

namespace UI {

class MyButton;
class StatUpgradeViewGroup;

// What the installer binds the panel under.
class IUpgradeWindow {
public:
    virtual ~IUpgradeWindow() = default;
};

class UpgradeWindow : public CanvasGroupBased, public IUpgradeWindow {
public:
    void Hide() { Enable(false); }
    StatUpgradeViewGroup* ViewGroup() const { return _viewGroup.Get(); }
    MyButton* ExitButton() const { return _exit.Get(); }

    void Awake() override;

    // Editor-set.
    engine::Ref<MyButton> _exit;
    engine::Ref<StatUpgradeViewGroup> _viewGroup;

protected:
    bool DropsTouchesOnHide() const override { return true; }
};

}  // namespace UI
