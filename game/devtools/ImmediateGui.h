#pragma once
// Hooks a developer tool's immediate-mode drawing into the UI's frame: `draw` runs inside the
// UI's ImGui frame, after the canvases, while `owner` is active and enabled, and ends with it.
#include <functional>

namespace engine {
class Component;
}

namespace DevTools {
void AddImmediateGui(engine::Component& owner, std::function<void()> draw);
}
