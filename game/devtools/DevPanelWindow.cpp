/*
 * Gathers the developer options below its node and draws them in one window while `visible_` is
 * set. Awake fills `_devOptions`, and OnEnable and OnDisable walk that same list to add and remove
 * CheckOption, so the list has to be filled first. An option that acts raises its event, which
 * reaches CheckOption and may clear `visible_`.
 */
#include "game/devtools/DevPanelWindow.h"

#include <imgui.h>

#include "engine/runtime/Node.h"
#include "game/devtools/HideAllUIButton.h"
#include "game/devtools/ImmediateGui.h"

void DevPanelWindow::Awake() {
    // The options active now, by their own flags up to the panel (the hierarchy may still be
    // waking up around us).
    std::vector<DevOption*> found;
    GetNode().GetComponentsInChildren<DevOption>(found, true);
    for (DevOption* option : found) {
        bool active = option->Enabled();
        // Climbs from the option's node and stops below the panel's own node, whose flag is not
        // consulted. One inactive node on the way rules the option out.
        for (const engine::Node* n = &option->GetNode(); active && n && n != &GetNode(); n = n->Parent())
            active = n->ActiveSelf();
        if (active) _devOptions.emplace_back(option);
    }
    DevTools::AddImmediateGui(*this, [this] { Draw(); });
}

void DevPanelWindow::OnEnable() {
    for (auto& option : _devOptions)
        if (DevOption* o = option.Get()) o->OnPropertyChanged.Subscribe(this, &DevPanelWindow::CheckOption);
}

void DevPanelWindow::OnDisable() {
    for (auto& option : _devOptions)
        if (DevOption* o = option.Get()) o->OnPropertyChanged.Unsubscribe(this, &DevPanelWindow::CheckOption);
}

void DevPanelWindow::Start() {
    DisableWindow();
}

// Often runs from inside Draw, when an option's control is clicked. The frame being drawn is still
// finished, and the window is gone from the next one.
void DevPanelWindow::CheckOption(DevOption* option) {
    if (option && option->NeedToHideDevPanel()) DisableWindow();
}

void DevPanelWindow::Draw() {
    if (!visible_) return;
    ImGui::SetNextWindowSize({360, 0}, ImGuiCond_FirstUseEver);
    bool open = true;
    if (ImGui::Begin(kTitle, &open, ImGuiWindowFlags_NoSavedSettings)) {
        for (auto& option : _devOptions)
            if (DevOption* o = option.Get()) {
                // The option's address scopes its ImGui identifiers, so two options may use the
                // same label without clashing.
                ImGui::PushID(o);
                o->Draw();
                ImGui::PopID();
            }
        std::vector<HideAllUIButton*> hideAll;
        GetNode().GetComponentsInChildren<HideAllUIButton>(hideAll);
        for (HideAllUIButton* button : hideAll)
            if (ImGui::Button("Hide all UI")) button->Click();
    }
    // ImGui needs End even when Begin returned false, as for a collapsed window.
    ImGui::End();
    if (!open) DisableWindow();
}
