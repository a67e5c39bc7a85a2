#pragma once
// Hands SDL's keyboard, text and mouse-wheel events to the current ImGui context's IO, so
// immediate-mode tools (the developer console, the developer panel) can be typed into and
// scrolled. The pointer's position and button reach ImGui from the engine's pointer, through the
// UI layer, which creates and owns the context; without a context this does nothing.
union SDL_Event;

namespace engine {

void ForwardToImGui(const SDL_Event& event);

}  // namespace engine
