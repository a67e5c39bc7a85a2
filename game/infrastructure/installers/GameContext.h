#pragma once
// Owns the game scope: built from the installers on its node when the game scene has been built,
// before any of the scene's components wakes, and destroyed with the scene.
#include <memory>

#include "engine/di/Container.h"
#include "engine/runtime/Component.h"

namespace Infrastructure::Installers {

class GameContext : public engine::Component {
public:
    // Builds the scope (once). Throws the container's set-up errors.
    engine::di::Container& Build();
    // Null until built and once destroyed.
    engine::di::Container* Scope() const { return scope_.get(); }

    // The game scope of the loaded scenes, or null.
    static engine::di::Container* Current();

    void OnDestroy() override;

private:
    std::unique_ptr<engine::di::Container> scope_;
};

}  // namespace Infrastructure::Installers
