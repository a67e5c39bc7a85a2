/*
 * Offers the levels in a drop-down and loads the picked one through the current level manager.
 * Init finds the controller, UpdateFields builds the entries from it, and Draw turns clicks into
 * UpdateDropdown and LoadLevel calls. The entry's position is the value that is stored and loaded,
 * so the entries must keep the order of the level list.
 */
#include "game/devtools/LoadLevelDevOption.h"

#include <imgui.h>

#include "engine/runtime/Runtime.h"
#include "game/infrastructure/LevelManagerBase.h"
#include "game/infrastructure/LevelManagerController.h"
#include "game/infrastructure/ScenesContainer.h"
#include "game/infrastructure/TemplatesContainer.h"
#include "game/progression/Statistics.h"

void LoadLevelDevOption::Init() {
    _levelManagerController =
        engine::Runtime::Current().Scenes().FindFirstObjectOfType<Infrastructure::LevelManagerController>();
}

void LoadLevelDevOption::UpdateFields() {
    // Clearing first lets the method run again without doubling the entries, and leaves none when
    // there is no controller.
    entries_.clear();
    if (!_levelManagerController) return;
    if (Infrastructure::LevelManagerController::BaseType == Infrastructure::LevelManagerBaseType::Scenes) {
        entries_ = Infrastructure::ScenesContainer::Instance().GetActiveSceneNames();
    } else {
        std::size_t count = Infrastructure::TemplatesContainer::Instance().Levels().size();
        for (std::size_t i = 0; i < count; ++i) entries_.push_back("Level " + std::to_string(i));
    }
}

// Picking an entry only remembers it; nothing is saved or loaded until LoadLevel.
void LoadLevelDevOption::UpdateDropdown(int value) {
    _currentLevelIndex = value;
}

void LoadLevelDevOption::LoadLevel() {
    // Raised before the load, so a panel set to hide is already hidden when loading begins.
    ChangeProperty();
    // Stored even when there is no controller or current manager to load the level.
    Statistics::SetCurrentLevelIndex(_currentLevelIndex);
    if (Infrastructure::LevelManagerController* c = _levelManagerController.Get())
        if (Infrastructure::LevelManagerBase* manager = c->Current()) manager->LoadLevel(_currentLevelIndex);
}

void LoadLevelDevOption::Draw() {
    // With five entries, 4 is the last position with a name; 5 or a negative one gives a blank
    // preview.
    const char* preview = _currentLevelIndex >= 0 && _currentLevelIndex < static_cast<int>(entries_.size())
                              ? entries_[static_cast<std::size_t>(_currentLevelIndex)].c_str()
                              : "";
    if (ImGui::BeginCombo("Level", preview)) {
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (ImGui::Selectable(entries_[i].c_str(), static_cast<int>(i) == _currentLevelIndex))
                UpdateDropdown(static_cast<int>(i));
        ImGui::EndCombo();
    }
    ImGui::SameLine();
    if (ImGui::Button("Load")) LoadLevel();
}
