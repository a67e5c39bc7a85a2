#include "game/infrastructure/installers/CompositionRoot.h"

#include "engine/core/Log.h"
#include "engine/di/ComponentInjection.h"
#include "game/gameplay/entities/factories/EntityTemplates.h"
#include "game/infrastructure/installers/GameContext.h"
#include "game/infrastructure/installers/LevelContext.h"

namespace Infrastructure::Installers {

void CompositionRoot::Attach(engine::Runtime& runtime) {
    auto& root = runtime.Service<CompositionRoot>();
    if (root.attached_) return;
    root.attached_ = true;
    Gameplay::Entities::InstallTemplateLoader(runtime);
    // The scene manager goes before the runtime's services, so the subscription needs no undoing.
    runtime.Scenes().SceneBuilt.Subscribe([&root](engine::Scene& scene) { root.OnSceneBuilt(scene); });
}

void CompositionRoot::OnSceneBuilt(engine::Scene& scene) {
    // A built scene is not active yet: look at inactive nodes too.
    if (auto* game = scene.FindFirstObjectOfType<GameContext>(true)) {
        engine::di::InjectScene(game->Build(), scene);
        return;
    }
    engine::di::Container* gameScope = GameContext::Current();
    bool isLevel = false;
    for (const auto& node : scene.Roots()) isLevel = isLevel || node->GetComponent<LevelContext>() != nullptr;
    if (!gameScope) {
        if (isLevel) engine::Log::Error("Level scene '{}' was loaded without a game scope", scene.Name());
        return;
    }
    if (!isLevel) {
        engine::di::InjectScene(*gameScope, scene);
        return;
    }
    // Each level root gets its scope; other roots of a level scene belong to the first level's.
    engine::di::Container* levelScope = nullptr;
    for (std::size_t i = 0; i < scene.Roots().size(); ++i)
        if (auto* context = scene.Roots()[i]->GetComponent<LevelContext>()) {
            engine::di::Container& scope = context->Build(*gameScope);
            if (!levelScope) levelScope = &scope;
            engine::di::InjectTree(scope, *scene.Roots()[i]);
        }
    for (std::size_t i = 0; i < scene.Roots().size(); ++i)
        if (!scene.Roots()[i]->GetComponent<LevelContext>())
            engine::di::InjectTree(*levelScope, *scene.Roots()[i]);
}

}  // namespace Infrastructure::Installers
