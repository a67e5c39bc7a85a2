/*
 * Holds the single PointerState behind Input's getters, built on first use.
 */
#include "engine/input/Input.h"

namespace engine {

PointerState& Input::State() {
    static PointerState state;
    return state;
}

}  // namespace engine
