#pragma once
// Chooses the game scene's level manager: on creation it makes sure exactly one manager of the
// chosen kind exists on its node. Keep it first on the node, before the managers.
#include "engine/runtime/Component.h"
#include "engine/runtime/Object.h"
#include "game/infrastructure/LevelManagerBaseType.h"

namespace Infrastructure {

class LevelManagerBase;
class SceneBasedLevelManager;
class TemplateBasedLevelManager;

class LevelManagerController : public engine::Component {
public:
    // A process-wide copy of the chosen kind (developer tools read it).
    static inline LevelManagerBaseType BaseType = LevelManagerBaseType::Templates;

    LevelManagerBaseType _baseType = LevelManagerBaseType::Templates;  // editor-set

    LevelManagerBase* Current() const { return _current.Get(); }

    // Adds the chosen manager when it is missing and destroys the other one.
    void CheckComponents();
    // Finds the chosen manager on the node when the reference is unset. Current is not changed.
    void Initialize();

    void Awake() override;

private:
    engine::Ref<TemplateBasedLevelManager> _templateBasedLevelManager;
    engine::Ref<SceneBasedLevelManager> _sceneBasedLevelManager;
    engine::Ref<LevelManagerBase> _current;
};

}  // namespace Infrastructure
