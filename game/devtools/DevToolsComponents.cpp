/*
 * Makes the developer tools' components known to the engine's registry, each under a string name,
 * together with the fields that can be set from data. It has to run before anything asks the
 * registry for one of these names.
 */
#include "game/devtools/DevToolsComponents.h"

#include "engine/runtime/ComponentRegistry.h"
#include "game/devtools/DevLoadLevelButton.h"
#include "game/devtools/DevPanelButton.h"
#include "game/devtools/DevPanelWindow.h"
#include "game/devtools/FpsCounter.h"
#include "game/devtools/FpsCounterDevOption.h"
#include "game/devtools/HideAllUIButton.h"
#include "game/devtools/InGameConsole.h"
#include "game/devtools/LevelDropDownList.h"
#include "game/devtools/LoadLevelDevOption.h"

// The strings are separate from the C++ identifiers: renaming a class or a member leaves its
// registered name as it was.
void RegisterDevToolsComponents() {
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<DevPanelButton>("DevPanelButton").Field("_isEnable", &DevPanelButton::_isEnable);
    registry.Register<DevPanelWindow>("DevPanelWindow");
    // The flag is declared in DevOption, so its address has the type `bool DevOption::*`. The cast
    // turns it into a member pointer of the class being registered.
    registry.Register<LoadLevelDevOption>("LoadLevelDevOption")
        .Field("_needToHideDevPanel",
               static_cast<bool LoadLevelDevOption::*>(&DevOption::_needToHideDevPanel));
    registry.Register<FpsCounterDevOption>("FpsCounterDevOption")
        .Field("_needToHideDevPanel",
               static_cast<bool FpsCounterDevOption::*>(&DevOption::_needToHideDevPanel));
    registry.Register<LevelDropDownList>("LevelDropDownList")
        .Field("_devLoadLevelButton", &LevelDropDownList::_devLoadLevelButton);
    registry.Register<DevLoadLevelButton>("DevLoadLevelButton");
    registry.Register<HideAllUIButton>("HideAllUIButton");
    registry.Register<FpsCounter>("FpsCounter").Field("_isShow", &FpsCounter::_isShow);
    registry.Register<InGameConsole>("InGameConsole");
}
