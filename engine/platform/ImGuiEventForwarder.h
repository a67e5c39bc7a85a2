#pragma once
// Hands SDL's keyboard, text and mouse events to the current ImGui context's IO, so immediate-mode
// tools (the developer console, the developer panel) can be typed into and clicked. Does nothing
// while no ImGui context exists (the UI layer creates and owns it).
union SDL_Event;

namespace engine {

// `scaleX`/`scaleY`: drawable pixels per window point, so ImGui sees the mouse in the same pixels
// it draws in (top-left origin, as ImGui expects).
void ForwardToImGui(const SDL_Event& event, float scaleX, float scaleY);

}  // namespace engine
