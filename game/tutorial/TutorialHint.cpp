/*
 * Searches the scenes on each call instead of keeping a pointer, so a Tutorial from an unloaded
 * scene is not reused.
 */
#include "game/tutorial/TutorialHint.h"

#include "engine/runtime/SceneManager.h"
#include "game/tutorial/Tutorial.h"

namespace Tutorial {

TutorialHint CurrentTutorialHint(const engine::SceneManager& scenes) {
    const Tutorial* tutorial = scenes.FindFirstObjectOfType<Tutorial>();
    return tutorial ? tutorial->Hint() : TutorialHint{};
}

}  // namespace Tutorial
