/*
 * Builds the game container once and finds it again through the loaded scenes. CompositionRoot
 * calls Build for a scene holding a GameContext, and later scene loads reach the same container
 * through Current.
 */
#include "game/infrastructure/installers/GameContext.h"

#include "engine/runtime/Runtime.h"
#include "game/infrastructure/installers/MonoInstaller.h"

namespace Infrastructure::Installers {

engine::di::Container& GameContext::Build() {
    if (scope_) return *scope_;
    auto scope = std::make_unique<engine::di::Container>(nullptr, "game");
    RunInstallers(GetNode(), *scope);
    scope->Build();
    // Stored only after Build succeeds, so a throw leaves scope_ null and a later call starts
    // afresh.
    scope_ = std::move(scope);
    return *scope_;
}

engine::di::Container* GameContext::Current() {
    if (!engine::Runtime::HasCurrent()) return nullptr;
    auto* context = engine::Runtime::Current().Scenes().FindFirstObjectOfType<GameContext>(true);
    return context ? context->Scope() : nullptr;
}

void GameContext::OnDestroy() {
    scope_.reset();
}

}  // namespace Infrastructure::Installers
