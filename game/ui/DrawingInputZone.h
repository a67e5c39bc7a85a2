#pragma once
// The part of the screen where strokes may begin (the battlefield above the hand panel). IsInside
// is true from the moment the pointer enters the zone until it leaves it.
//
// As a UI element (a RectTransform on its node, touch filter Pass so presses go on to gameplay) the
// zone follows the UI's pointer enter and exit. Without one it is the screen area `_area`:
// {"type": "DrawingInputZone", "_area": [0, 0.22, 1, 0.78]}, fractions of the screen's width and
// height from the bottom-left, resolved against the screen size of the moment.
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/runtime/Component.h"

class DrawingInputZone : public engine::Component {
public:
    // Editor-set.
    engine::Rect _area{0, 0, 1, 1};

    // Whether the pointer is over the zone now.
    bool IsInside() const;
    // The zone in screen pixels.
    engine::Rect PixelRect() const;
    bool Contains(engine::Vector2 screenPoint) const;

    // Pointer enter and exit as the UI reports them.
    void OnPointerEnter() { inside_ = true; }
    void OnPointerExit() { inside_ = false; }
    // Without a UI element the zone follows the pointer's position itself.
    void SetTracksPointer(bool tracks) { tracksPointer_ = tracks; }

    void Awake() override;

private:
    bool inside_ = false;
    bool tracksPointer_ = true;
};
