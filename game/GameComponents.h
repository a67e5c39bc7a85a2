#pragma once
// Registers every component type the game's content files may name. Call once before loading
// any scene or template.
namespace game {
void RegisterGameComponents();
}
