#include "game/infrastructure/LevelManagerController.h"

#include "engine/runtime/Node.h"
#include "engine/runtime/Runtime.h"
#include "game/infrastructure/SceneBasedLevelManager.h"
#include "game/infrastructure/ScenesContainer.h"
#include "game/infrastructure/TemplateBasedLevelManager.h"
#include "game/infrastructure/TemplatesContainer.h"

namespace Infrastructure {

namespace {
// Keeps (or adds) the manager of kind Keep on `node` and destroys any of kind Drop.
template <class Keep, class Drop>
Keep& Choose(engine::Node& node) {
    Keep* keep = node.GetComponent<Keep>();
    if (!keep) keep = &node.AddComponent<Keep>();
    if (Drop* drop = node.GetComponent<Drop>()) engine::DestroyImmediate(*drop);
    return *keep;
}
}  // namespace

void LevelManagerController::Awake() {
    BaseType = _baseType;
    // Both level lists are read (and every level they name checked) whichever kind is used, so a
    // broken level fails when the game starts, not when a developer switches kinds.
    ScenesContainer::Instance();
    TemplatesContainer::Instance();
    CheckComponents();
}

void LevelManagerController::CheckComponents() {
    if (_baseType == LevelManagerBaseType::Scenes) {
        auto& manager = Choose<SceneBasedLevelManager, TemplateBasedLevelManager>(GetNode());
        _sceneBasedLevelManager = &manager;
        _current = static_cast<LevelManagerBase*>(&manager);
        _templateBasedLevelManager.Reset();
    } else {
        auto& manager = Choose<TemplateBasedLevelManager, SceneBasedLevelManager>(GetNode());
        _templateBasedLevelManager = &manager;
        _current = static_cast<LevelManagerBase*>(&manager);
        _sceneBasedLevelManager.Reset();
    }
}

void LevelManagerController::Initialize() {
    if (_baseType == LevelManagerBaseType::Scenes) {
        if (!_sceneBasedLevelManager)
            _sceneBasedLevelManager = GetNode().GetComponent<SceneBasedLevelManager>();
    } else {
        if (!_templateBasedLevelManager)
            _templateBasedLevelManager = GetNode().GetComponent<TemplateBasedLevelManager>();
    }
}

}  // namespace Infrastructure
