#pragma once
// Base of the components that draw or take touches on a UI element (a node with a RectTransform):
// images, texts, buttons, drop-downs, overlays, and the game's own touch targets.
//
// The UI calls, for each element front to back or back to front:
//   TakesTouches()           whether this component makes its element a touch target (Auto filter)
//   Contains(state, point)   the exact shape that takes touches (default: the whole rectangle)
//   PrepareDraw(state)       before any component of the element draws (a button tints its image)
//   Draw(painter, state)     adds the component's shapes to the draw lists, back to front
//   OnPointer*(event)        the pointer events delivered to the element (see UiSystem)
#include "engine/runtime/Component.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class UiPainter;

class UiBehaviour : public Component {
public:
    virtual bool TakesTouches() const { return false; }
    // True for components that handle pointer events (pointer events bubble up to the nearest
    // element that has one).
    virtual bool HandlesPointer() const { return false; }
    virtual bool Contains(const UiElementState& state, Vector2 point) const {
        return state.screenRect.Contains(point);
    }
    virtual void PrepareDraw(const UiElementState&) {}
    virtual void Draw(UiPainter&, const UiElementState&) {}

    virtual void OnPointerEnter(const UiPointerEvent&) {}
    virtual void OnPointerExit(const UiPointerEvent&) {}
    virtual void OnPointerDown(const UiPointerEvent&) {}
    virtual void OnPointerUp(const UiPointerEvent&) {}
    virtual void OnPointerClick(const UiPointerEvent&) {}

    // The UI caches which components each element has: it must hear of every one that comes or
    // goes, so these are final; subclasses use OnElementEnable / OnElementDisable.
    void OnEnable() final;
    void OnDisable() final;
    virtual void OnElementEnable() {}
    virtual void OnElementDisable() {}
};

}  // namespace engine
