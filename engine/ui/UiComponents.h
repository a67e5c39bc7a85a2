#pragma once
// Registers the UI component types for content files: "Canvas", "RectTransform", "CanvasGroup",
// "Image", "Text", "Button", "Dropdown", "HighlightOverlay". Call once at start-up, before scenes
// or templates are read.

namespace engine {

void RegisterUiComponents();

}  // namespace engine
