/*
 * Asks the scene manager for kGameSceneIndex when the component starts.
 */
#include "game/infrastructure/Loader.h"

#include "engine/runtime/Runtime.h"

void Loader::Start() {
    engine::Runtime::Current().Scenes().LoadScene(kGameSceneIndex);
}
