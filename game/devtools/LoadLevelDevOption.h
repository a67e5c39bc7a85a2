#pragma once
// The panel's level picker: one entry per level of the active manager's list; the load button
// saves the chosen position as the level index and loads that level.
#include <string>
#include <vector>

#include "engine/runtime/Object.h"
#include "game/devtools/DevOption.h"

namespace Infrastructure {
class LevelManagerController;
}

class LoadLevelDevOption : public DevOption {
public:
    void Init() override;
    void UpdateFields() override;
    void Draw() override;

    void UpdateDropdown(int value);
    void LoadLevel();
    const std::vector<std::string>& Entries() const { return entries_; }
    int CurrentLevelIndex() const { return _currentLevelIndex; }

private:
    engine::Ref<Infrastructure::LevelManagerController> _levelManagerController;
    std::vector<std::string> entries_;  // the drop-down's entries
    int _currentLevelIndex = 0;
};
