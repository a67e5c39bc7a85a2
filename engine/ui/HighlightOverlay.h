#pragma once
// A darkened layer over its rectangle (usually the whole screen) with a clear hole: the tutorial's
// highlight. The hole follows a target element (plus padding) or is a screen rectangle set by
// code (a unit's projected bounds). Outside the hole it takes touches, so only the highlighted
// thing can be pressed; inside the hole the touch reaches whatever lies below, UI or gameplay.
// Drawn as the four rectangles around the hole (the draw lists have no stencil), and for a round
// hole a fan of quads between the ellipse and its rectangle.
#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/runtime/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {

class HighlightOverlay final : public UiBehaviour {
public:
    static void RegisterType();

    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    // The hole around an element (null: no target; the screen rectangle, if any, is used).
    void SetTarget(RectTransform* target);
    RectTransform* Target() const { return target_.Get(); }
    // A hole in screen pixels from the bottom-left; used while there is no target.
    void SetHole(const Rect& screenPixels) { hole_ = screenPixels; }
    void ClearHole() { target_.Reset(), hole_ = {}; }
    // Canvas units added on every side of a target's rectangle.
    void SetPadding(float padding) { padding_ = padding; }
    // An elliptic hole (a circle for a square target) instead of a rectangle.
    void SetRound(bool round) { round_ = round; }
    bool Round() const { return round_; }
    // Whether presses outside the hole are stopped (true) or ignored by the overlay.
    void SetBlocksOutside(bool v) { blocksOutside_ = v; }

    // The hole as drawn this frame, in screen pixels (zero size: no hole).
    Rect HoleRect() const;

    bool TakesTouches() const override { return blocksOutside_; }
    bool Contains(const UiElementState& state, Vector2 point) const override;
    void Draw(UiPainter& painter, const UiElementState& state) override;

private:
    Color color_{0, 0, 0, 0.7f};
    Ref<RectTransform> target_;
    Rect hole_;
    float padding_ = 0;
    bool blocksOutside_ = true;
    bool round_ = false;
};

}  // namespace engine
