#pragma once
// The second level picker's list (template-based levels only): "Level 0", "Level 1"... whose
// choice goes to the load button beside it. Drawn in the panel like an option.
#include <string>
#include <vector>

#include "engine/runtime/Object.h"
#include "game/devtools/DevLoadLevelButton.h"
#include "game/devtools/DevOption.h"

namespace Infrastructure {
class LevelManagerController;
}

class LevelDropDownList : public DevOption {
public:
    engine::Ref<DevLoadLevelButton> _devLoadLevelButton;  // editor-set

    void Awake() override;
    void Init() override;
    void Draw() override;
    void InitButton(int listID);
    const std::vector<std::string>& Entries() const { return entries_; }

private:
    engine::Ref<Infrastructure::LevelManagerController> _levelManagerController;
    std::vector<std::string> entries_;
    int chosen_ = 0;
};
