#pragma once
// The primary pointer as the game reads it (the mouse's main button, or the first finger):
//
//   if (Input::GetPointerDown()) ...   pressed this frame
//   if (Input::GetPointerHeld()) ...   down now (also in the frame it was pressed)
//   if (Input::GetPointerUp()) ...     released this frame
//   Vector2 p = Input::PointerPosition();   pixels from the bottom-left, inside the screen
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

    // The process-wide pointer the getters read; the input system drives it.
    static PointerState& State();
};

}  // namespace engine
