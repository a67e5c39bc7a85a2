#pragma once
// The panel's hide-all button: hides every window of the scene UI and the panel, then brings the
// windows back at the first press in the top-right corner square (a fifth of the shorter side).
#include "engine/runtime/Component.h"
#include "engine/runtime/Object.h"
#include "game/infrastructure/services/ISceneUI.h"

class DevPanelWindow;

class HideAllUIButton : public engine::Component {
public:
    void Awake() override;
    void Click();
    bool IsWatchingCorner() const { return !_checkCornerClickLoop.IsNull(); }

private:
    engine::Routine CheckCornerClick();

    engine::Ref<UI::ISceneUI> _sceneUi;
    engine::Ref<DevPanelWindow> _devPanelWindow;
    engine::RoutineHandle _checkCornerClickLoop{};
};
