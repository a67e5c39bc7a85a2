/*
 * Lists the template levels by number and passes the chosen number to a separate load button
 * component, which does the loading. Awake finds the level manager controller that Init tests, so
 * it has to come first.
 */
#include "game/devtools/LevelDropDownList.h"

#include <imgui.h>

#include "engine/runtime/Runtime.h"
#include "game/infrastructure/LevelManagerController.h"
#include "game/infrastructure/TemplatesContainer.h"

void LevelDropDownList::Awake() {
    _levelManagerController =
        engine::Runtime::Current().Scenes().FindFirstObjectOfType<Infrastructure::LevelManagerController>();
}

void LevelDropDownList::Init() {
    // Leaving early keeps the list empty, and Draw then shows nothing at all.
    if (Infrastructure::LevelManagerController::BaseType != Infrastructure::LevelManagerBaseType::Templates ||
        !_levelManagerController)
        return;
    entries_.clear();
    std::size_t count = Infrastructure::TemplatesContainer::Instance().Levels().size();
    // Numbers start at 0 and equal the list position: three levels give "Level 0" to "Level 2".
    for (std::size_t i = 0; i < count; ++i) entries_.push_back("Level " + std::to_string(i));
}

void LevelDropDownList::InitButton(int listID) {
    chosen_ = listID;
    // Only hands the number over; loading waits for the button's Click.
    if (DevLoadLevelButton* button = _devLoadLevelButton.Get()) button->Init(listID);
}

void LevelDropDownList::Draw() {
    if (entries_.empty()) return;
    // A choice outside the list gives a blank preview instead of an out-of-range read.
    const char* preview = chosen_ >= 0 && chosen_ < static_cast<int>(entries_.size())
                              ? entries_[static_cast<std::size_t>(chosen_)].c_str()
                              : "";
    if (ImGui::BeginCombo("Template", preview)) {
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (ImGui::Selectable(entries_[i].c_str(), static_cast<int>(i) == chosen_))
                InitButton(static_cast<int>(i));
        ImGui::EndCombo();
    }
    ImGui::SameLine();
    if (ImGui::Button("Load template"))
        if (DevLoadLevelButton* button = _devLoadLevelButton.Get()) button->Click();
}
