/*
 * Finds the panel among the button's children on Awake and then draws a small corner button whose
 * click shows it. Awake looks up the panel before Draw is hooked in, so a click has its target
 * ready.
 */
#include "game/devtools/DevPanelButton.h"

#include <imgui.h>

#include "engine/runtime/Node.h"
#include "game/devtools/DevPanelWindow.h"
#include "game/devtools/ImmediateGui.h"

void DevPanelButton::Awake() {
    // Returning here leaves no drawing hook and an empty panel reference.
    if (!_isEnable) {
        GetNode().SetActive(false);
        return;
    }
    _devPanelWindow = GetNode().GetComponentInChildren<DevPanelWindow>(true);
    DevTools::AddImmediateGui(*this, [this] { Draw(); });
}

void DevPanelButton::Click() {
    if (!_isEnable) return;
    if (DevPanelWindow* panel = _devPanelWindow.Get()) panel->EnableWindow();
}

void DevPanelButton::Draw() {
    const ImVec2 size = ImGui::GetIO().DisplaySize;
    // The top-right corner: the bottom one holds the hand's next card.
    ImGui::SetNextWindowPos({size.x - 8, 8}, ImGuiCond_Always, {1, 0});
    // The ## prefix keeps the text out of sight and uses it as the window's ImGui identity.
    ImGui::Begin(
        "##devpanelbutton", nullptr,
        ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings);
    if (ImGui::SmallButton("Dev")) Click();
    ImGui::End();
}
