#pragma once
// Owns a level's scope: a child of the game scope, built from the installers on the level's root
// node before any of the level's components wakes, and destroyed with the level.
#include <functional>
#include <memory>

#include "engine/di/Container.h"
#include "engine/runtime/Component.h"

namespace Infrastructure::Installers {

class LevelContext : public engine::Component {
public:
    // Builds the scope under `gameScope` (once). Throws the container's set-up errors.
    engine::di::Container& Build(engine::di::Container& gameScope);
    engine::di::Container* Scope() const { return scope_.get(); }

    // Injects the tree under `root` from its level scope, building that scope first from the
    // LevelContext on `root`. Without one the tree is injected from `gameScope` (logged).
    static void InjectLevel(engine::Node& root, engine::di::Container& gameScope);
    // A visitor for TemplateLibrary::Instantiate that does the same for a level template.
    static std::function<void(engine::Component&)> MakeInjector(engine::di::Container& gameScope);

    void OnDestroy() override;

private:
    std::unique_ptr<engine::di::Container> scope_;
};

}  // namespace Infrastructure::Installers
