/*
 * Ties a canvas to the panel's show and hide steps: the base class calls SwitchSurface, which
 * enables or disables the canvas if there is one.
 */
#include "game/ui/CanvasBasedWindow.h"

#include "engine/runtime/Node.h"
#include "engine/ui/Canvas.h"

namespace UI {

engine::Canvas* CanvasBasedWindow::Canvas() const {
    return _canvas.Get();
}

void CanvasBasedWindow::Awake() {
    CanvasGroupBased::Awake();
    if (!_canvas) _canvas = GetNode().GetComponent<engine::Canvas>();
}

void CanvasBasedWindow::SwitchSurface(bool on) {
    if (engine::Canvas* canvas = Canvas()) canvas->SetEnabled(on);
}

}  // namespace UI
