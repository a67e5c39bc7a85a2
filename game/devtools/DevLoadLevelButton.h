#pragma once
// The second level picker (template-based levels only): a drop-down whose choice the load button
// saves as the level index and loads.
#include <string>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Object.h"

namespace Infrastructure {
class LevelManagerController;
}

class DevLoadLevelButton : public engine::Component {
public:
    void Awake() override;
    void Init(int levelID) { _levelID = levelID; }
    void Click();
    int LevelID() const { return _levelID; }

private:
    int _levelID = 0;
    engine::Ref<Infrastructure::LevelManagerController> _levelManagerController;
};
