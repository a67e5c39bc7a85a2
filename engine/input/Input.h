#pragma once
// The primary pointer as the game reads it (the mouse's main button, or the first finger):
//
//   if (Input::GetPointerDown()) ...   pressed this frame
//   if (Input::GetPointerHeld()) ...   down now (also in the frame it was pressed)
//   if (Input::GetPointerUp()) ...     released this frame
//   Vector2 p = Input::PointerPosition();   pixels from the bottom-left, inside the screen
//
// Gameplay (drawing on the battlefield) reads the same pointer through the Gameplay getters, which
// leave out a press the UI took (see PointerState and UiSystem: the UI resolves the pointer first):
//   if (Input::GetGameplayPointerDown()) ...
//
// Values change only at the input phase of a frame (InputSystem), so every reader in one frame
// sees the same pointer.
#include "engine/core/Vector2.h"
#include "engine/input/PointerState.h"

namespace engine {

class Input {
public:
    static bool GetPointerHeld() { return State().Held(); }
    static bool GetPointerDown() { return State().Down(); }
    static bool GetPointerUp() { return State().Up(); }
    static Vector2 PointerPosition() { return State().Position(); }
    static bool GetGameplayPointerHeld() { return State().GameplayHeld(); }
    static bool GetGameplayPointerDown() { return State().GameplayDown(); }
    static bool GetGameplayPointerUp() { return State().GameplayUp(); }
    // The current press belongs to the UI.
    static bool IsPointerTakenByUi() { return State().TakenByUi(); }

    // The process-wide pointer the getters read; the input system drives it.
    static PointerState& State();
};

}  // namespace engine
