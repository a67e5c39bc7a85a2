#pragma once
// The rectangle of a UI element, laid out inside its parent's rectangle (the canvas for a top
// element). Canvas units are the canvas's reference pixels (1080 x 1920 for the game); y grows up.
//
//   anchors    two points in 0..1 of the parent rectangle; equal anchors pin a point, apart they
//              stretch the element with the parent
//   size       width = (anchorMax.x - anchorMin.x) * parent width + sizeDelta.x (likewise height)
//   pivot      the point of the element (0..1 of itself) placed at anchoredPosition from the
//              anchors' reference point; scaling (the node's local scale x, y) and turning (the
//              node's rotation about the screen's axis, counter-clockwise) happen around it, and
//              children scale and turn with their parent
//
// The layout runs every frame the UI lays out (before the pointer is resolved and again before
// drawing), so a parent or screen change shows at once; it recomputes only the elements whose
// rectangle, node transform or group changed, and what lies below them. ScreenRect() is the last
// layout's.
#include <cstdint>

#include "engine/core/AssignIfChanged.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/runtime/Component.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class UiTree;

class RectTransform final : public Component {
public:
    static void RegisterType();

    Vector2 AnchorMin() const { return anchorMin_; }
    Vector2 AnchorMax() const { return anchorMax_; }
    Vector2 Pivot() const { return pivot_; }
    Vector2 AnchoredPosition() const { return anchoredPosition_; }
    Vector2 SizeDelta() const { return sizeDelta_; }
    // Writing the value an element already has changes nothing: HUD code sets its elements every
    // frame, and only a real change makes the next layout compute the element again.
    void SetAnchorMin(Vector2 v) { Set(anchorMin_, v); }
    void SetAnchorMax(Vector2 v) { Set(anchorMax_, v); }
    void SetAnchors(Vector2 min, Vector2 max) { Set(anchorMin_, min), Set(anchorMax_, max); }
    void SetPivot(Vector2 v) { Set(pivot_, v); }
    void SetAnchoredPosition(Vector2 v) { Set(anchoredPosition_, v); }
    void SetSizeDelta(Vector2 v) { Set(sizeDelta_, v); }
    // Edges as offsets from the anchors: lower-left and upper-right corners.
    Vector2 OffsetMin() const;
    Vector2 OffsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    // Stretches over the whole parent with the given insets (canvas units).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    TouchFilter Filter() const { return filter_; }
    void SetFilter(TouchFilter filter);

    // Results of the last layout.
    const UiElementState& State() const { return state_; }
    Rect ScreenRect() const { return state_.screenRect; }
    // Width and height in canvas units, before scales.
    Vector2 Size() const { return {local_.width, local_.height}; }
    // Where the pivot is on screen, rotation included.
    Vector2 PivotOnScreen() const;
    // Moves the pivot onto a screen point (pixels from the bottom-left), e.g. over a unit's
    // projected position. Uses the last layout's parent frame.
    void SetScreenPosition(Vector2 screenPixels);

    // Pointer events of this element; see UiSystem for who receives them.
    UiEvent<const UiPointerEvent&>& OnPointerEnter() { return enter_; }
    UiEvent<const UiPointerEvent&>& OnPointerExit() { return exit_; }
    UiEvent<const UiPointerEvent&>& OnPointerDown() { return down_; }
    UiEvent<const UiPointerEvent&>& OnPointerUp() { return up_; }
    UiEvent<const UiPointerEvent&>& OnPointerClick() { return click_; }
    bool HasPointerListeners() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UiTree;
    friend class CanvasGroup;

    void Set(Vector2& field, Vector2 v) {
        if (AssignIfChanged(field, v)) MarkChanged();
    }
    // Tells the UI this element is to be laid out again (with what lies below it).
    void MarkChanged();
    static void NodeTransformChanged(Node& node);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100, 100};
    TouchFilter filter_ = TouchFilter::Auto;

    // Layout results: the rectangle in the element's own frame, and that frame's map to the
    // screen (screen = origin + scale * local), plus the parent's map and the anchors' point.
    Rect local_;
    Vector2 origin_;
    Vector2 parentOrigin_;
    Vector2 parentScale_{1, 1};
    UiRotation parentRotation_;
    Vector2 anchorPoint_;
    UiElementState state_;
    // The UI that laid it out last, and its place in that UI's element arrays. The UI outlives
    // every element (scenes go before the runtime's services).
    UiTree* tree_ = nullptr;
    int treeIndex_ = -1;
    // Whether the results above are current: nothing of it changed since its last layout, which
    // placed it under `laidOutUnder_` (its parent element's rectangle, or the canvas) as the
    // tree's `laidOutStamp_`-th element laid out.
    bool laidOut_ = false;
    const void* laidOutUnder_ = nullptr;
    std::uint64_t laidOutStamp_ = 0;
    // Where it was last said to be new to the UI (see UiTree::ElementChanged).
    std::uint64_t announcedIn_ = 0;
    const Node* announcedUnder_ = nullptr;

    UiEvent<const UiPointerEvent&> enter_, exit_, down_, up_, click_;
};

}  // namespace engine
