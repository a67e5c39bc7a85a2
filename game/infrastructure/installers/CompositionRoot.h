#pragma once
// Wires the scopes into scene loading: when a scene has been built, and before any of its
// components wakes, its components are injected from the right scope.
//   - a scene with a GameContext builds the game scope and is injected from it;
//   - a level scene (a root with a LevelContext) gets a new level scope under the game scope;
//   - any other scene is injected from the game scope when one exists.
// Level templates are injected by the template level manager through LevelContext::MakeInjector.
#include "engine/runtime/Runtime.h"

namespace Infrastructure::Installers {

class CompositionRoot : public engine::RuntimeService {
public:
    // Hooks the scene manager of `runtime`; calling it again does nothing.
    static void Attach(engine::Runtime& runtime);

private:
    void OnSceneBuilt(engine::Scene& scene);
    bool attached_ = false;
};

}  // namespace Infrastructure::Installers
