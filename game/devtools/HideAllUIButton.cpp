/*
 * Hides the scene's UI windows and the panel, then leaves a routine waiting for a press in one
 * screen corner to bring the windows back. Awake finds the scene UI and the panel that Click and
 * the routine use.
 */
#include "game/devtools/HideAllUIButton.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/Runtime.h"
#include "game/devtools/DevPanelWindow.h"

void HideAllUIButton::Awake() {
    auto& scenes = engine::Runtime::Current().Scenes();
    // The interface is not itself a component, so the reference is tied to the component that
    // implements it.
    if (auto* ui = scenes.FindFirstObjectOfType<UI::ISceneUI>())
        if (auto* owner = dynamic_cast<engine::Component*>(ui))
            _sceneUi = engine::Ref<UI::ISceneUI>(ui, *owner);
    _devPanelWindow = GetNode().GetComponentInParent<DevPanelWindow>();
}

void HideAllUIButton::Click() {
    UI::ISceneUI* ui = _sceneUi.Get();
    if (!ui) return;
    ui->SetActiveAllWindow(false);
    if (DevPanelWindow* panel = _devPanelWindow.Get()) panel->DisableWindow();
    // Ends an earlier watch first, so repeated clicks leave a single routine waiting.
    StopRoutine(_checkCornerClickLoop);
    _checkCornerClickLoop = StartRoutine(CheckCornerClick());
}

engine::Routine HideAllUIButton::CheckCornerClick() {
    const float w = static_cast<float>(engine::Screen::Width()),
                h = static_cast<float>(engine::Screen::Height());
    // On a 1920 x 1080 screen s is 216, so the press must have x above 1704 and y above 864.
    const float s = std::min(w, h) / 5;
    co_await engine::Wait::Until([w, h, s] {
        engine::Vector2 p = engine::Input::PointerPosition();
        return engine::Input::GetPointerDown() && p.x > w - s && p.y > h - s;
    });
    if (UI::ISceneUI* ui = _sceneUi.Get()) ui->SetActiveAllWindow(true);
    // Clears the handle so that IsWatchingCorner reports false again.
    _checkCornerClickLoop = {};
}
