/*
 * Gives a level its own container under the game scope and injects the level's components from it.
 * InjectLevel handles an existing tree, while MakeInjector handles a template one component at a
 * time; both choose the container through ScopeFor. The game scope must outlive the level scope,
 * which is built on it.
 */
#include "game/infrastructure/installers/LevelContext.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/di/ComponentInjection.h"
#include "engine/runtime/Node.h"
#include "game/infrastructure/installers/MonoInstaller.h"

namespace Infrastructure::Installers {

engine::di::Container& LevelContext::Build(engine::di::Container& gameScope) {
    if (scope_) return *scope_;
    auto scope = std::make_unique<engine::di::Container>(&gameScope, "level " + GetNode().Name());
    RunInstallers(GetNode(), *scope);
    scope->Build();
    scope_ = std::move(scope);
    return *scope_;
}

namespace {
engine::di::Container& ScopeFor(engine::Node& root, engine::di::Container& gameScope) {
    if (auto* context = root.GetComponent<LevelContext>()) return context->Build(gameScope);
    engine::Log::Error("Level '{}' has no LevelContext on its root; injecting it from the game scope",
                       root.Name());
    return gameScope;
}
}  // namespace

void LevelContext::InjectLevel(engine::Node& root, engine::di::Container& gameScope) {
    engine::di::InjectTree(ScopeFor(root, gameScope), root);
}

std::function<void(engine::Component&)> LevelContext::MakeInjector(engine::di::Container& gameScope) {
    // Components arrive parents first, so the first one sits on the template's root.
    auto scope = std::make_shared<engine::di::Container*>(nullptr);
    // Copies of a std::function share this pointer, so they all use the scope chosen for the first
    // component. The game scope is captured by reference and must outlive the visitor.
    return [scope, &gameScope](engine::Component& component) {
        if (!*scope) *scope = &ScopeFor(component.GetNode(), gameScope);
        engine::di::InjectComponent(**scope, component);
    };
}

void LevelContext::OnDestroy() {
    scope_.reset();
}

}  // namespace Infrastructure::Installers
