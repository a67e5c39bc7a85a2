#pragma once
// A full-screen window: a panel (CanvasGroupBased) with its own drawing surface, switched on when
// a show is asked for and off once the window is hidden (after its fade-out).
#include "game/ui/CanvasGroupBased.h"

namespace engine {
class Canvas;
}

namespace UI {

class CanvasBasedWindow : public CanvasGroupBased {
public:
    engine::Canvas* Canvas() const;

    void Awake() override;

    // Editor-set. An unset canvas is looked up on the same node.
    engine::Ref<engine::Canvas> _canvas;

protected:
    bool DropsTouchesOnHide() const override { return true; }
    void SwitchSurface(bool on) override;
};

}  // namespace UI
