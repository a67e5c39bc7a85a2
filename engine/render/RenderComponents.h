#pragma once
// Registers the render module's component types ("Camera", "Renderer") for content files. Call
// once at start-up, before scenes or templates are read.

namespace engine {

void RegisterRenderComponents();

}  // namespace engine
