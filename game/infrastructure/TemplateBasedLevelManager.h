#pragma once
// Creates each level from a template under the level holder, through the game scope, so the
// level gets its own level scope and its components are injected before they wake.
#include <string>

#include "engine/runtime/Object.h"
#include "game/infrastructure/LevelManagerBase.h"

namespace engine::di {
class Container;
}

namespace Infrastructure {

class TemplateBasedLevelHolder;
class TemplatesContainer;
struct LevelTemplate;

class TemplateBasedLevelManager : public LevelManagerBase {
public:
    engine::Ref<TemplateBasedLevelHolder> _levelParent;  // editor-set

    void Construct(engine::di::Container& instantiator);

    int LevelCount() override;
    void LoadLevel() override;
    void LoadLevel(int id) override;
    void UnloadLevel(bool editor) override;

    void Awake() override;
    void OnDestroy() override;

private:
    void LoadLevelTemplate(const LevelTemplate& level);
    void LevelLoaded();

    engine::di::Container* _instantiator = nullptr;
    TemplatesContainer* _templatesContainer = nullptr;
};

}  // namespace Infrastructure
