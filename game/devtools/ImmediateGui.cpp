/*
 * Wraps a tool's draw function in a listener of the UI's immediate-mode event, testing the owner's
 * state at each call rather than at registration.
 */
#include "game/devtools/ImmediateGui.h"

#include "engine/runtime/Component.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/UiSystem.h"

namespace DevTools {

void AddImmediateGui(engine::Component& owner, std::function<void()> draw) {
    engine::Runtime::Current().Service<engine::UiSystem>().OnImmediateGui().AddListener(
        owner, [&owner, draw = std::move(draw)] {
            if (owner.IsActiveAndEnabled()) draw();
        });
}

}  // namespace DevTools
