#pragma once
// Registers the game's window and view component types for content files (the layouts in
// content/ui/), with their Construct injections.
namespace engine {
class ComponentRegistry;
}

namespace UI {
void RegisterGameUiComponents(engine::ComponentRegistry& registry);
}
