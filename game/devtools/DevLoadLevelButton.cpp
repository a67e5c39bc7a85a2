#include "game/devtools/DevLoadLevelButton.h"

#include "engine/runtime/Runtime.h"
#include "game/infrastructure/LevelManagerBase.h"
#include "game/infrastructure/LevelManagerController.h"
#include "game/progression/Statistics.h"

void DevLoadLevelButton::Awake() {
    _levelManagerController =
        engine::Runtime::Current().Scenes().FindFirstObjectOfType<Infrastructure::LevelManagerController>();
}

void DevLoadLevelButton::Click() {
    if (Infrastructure::LevelManagerController::BaseType != Infrastructure::LevelManagerBaseType::Templates)
        return;
    // The chosen level's own index: saving the one after it would restart the game one level on.
    Statistics::SetCurrentLevelIndex(_levelID);
    if (Infrastructure::LevelManagerController* c = _levelManagerController.Get())
        if (Infrastructure::LevelManagerBase* manager = c->Current()) manager->LoadLevel(_levelID);
}
