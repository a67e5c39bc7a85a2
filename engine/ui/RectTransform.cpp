#include "engine/ui/RectTransform.h"

#include "engine/runtime/ComponentRegistry.h"
#include "engine/runtime/Node.h"
#include "engine/ui/UiContent.h"
#include "engine/ui/UiSystem.h"

namespace engine {

// Offsets are the element's corners relative to the anchors' corners: another way to give the
// anchored position and the size delta (min corner = anchored position - size delta * pivot).
Vector2 RectTransform::OffsetMin() const {
    return {anchoredPosition_.x - sizeDelta_.x * pivot_.x, anchoredPosition_.y - sizeDelta_.y * pivot_.y};
}

Vector2 RectTransform::OffsetMax() const {
    return {anchoredPosition_.x + sizeDelta_.x * (1 - pivot_.x),
            anchoredPosition_.y + sizeDelta_.y * (1 - pivot_.y)};
}

void RectTransform::SetOffsetMin(Vector2 v) {
    const Vector2 max = OffsetMax();
    const Vector2 size = max - v;
    Set(sizeDelta_, size);
    Set(anchoredPosition_, {v.x + size.x * pivot_.x, v.y + size.y * pivot_.y});
}

void RectTransform::SetOffsetMax(Vector2 v) {
    const Vector2 min = OffsetMin();
    const Vector2 size = v - min;
    Set(sizeDelta_, size);
    Set(anchoredPosition_, {min.x + size.x * pivot_.x, min.y + size.y * pivot_.y});
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    Set(anchorMin_, {0, 0});
    Set(anchorMax_, {1, 1});
    SetOffsetMin({left, bottom});
    SetOffsetMax({-right, -top});
}

Vector2 RectTransform::PivotOnScreen() const {
    const Rect& r = state_.screenRect;
    return state_.rotation.Apply({r.x + r.width * pivot_.x, r.y + r.height * pivot_.y});
}

void RectTransform::SetScreenPosition(Vector2 screen) {
    screen = parentRotation_.Unapply(screen);
    // Inverse of the parent's frame (screen = origin + scale * local), then back to the anchors.
    const float sx = parentScale_.x != 0 ? parentScale_.x : 1, sy = parentScale_.y != 0 ? parentScale_.y : 1;
    const Vector2 local{(screen.x - parentOrigin_.x) / sx, (screen.y - parentOrigin_.y) / sy};
    Set(anchoredPosition_, local - anchorPoint_);
}

void RectTransform::SetFilter(TouchFilter filter) {
    if (filter == filter_) return;
    filter_ = filter;
    // Whether an element takes touches is worked out when the UI collects its elements.
    if (tree_) tree_->StructureChangedAt(GetNode());
}

void RectTransform::MarkChanged() {
    laidOut_ = false;
    if (tree_) tree_->ElementChanged(*this);
}

void RectTransform::NodeTransformChanged(Node& node) {
    if (RectTransform* rect = node.GetComponent<RectTransform>()) rect->MarkChanged();
}

bool RectTransform::HasPointerListeners() const {
    return enter_.HasListeners() || exit_.HasListeners() || down_.HasListeners() || up_.HasListeners() ||
           click_.HasListeners();
}

void RectTransform::OnEnable() {
    // The element's scale and turn are its node's: the node says when they change (or when it is
    // moved under another parent, which may put it under a canvas).
    GetNode().SetTransformListener(&RectTransform::NodeTransformChanged);
    if (UiSystem* ui = UiSystem::Find()) {
        tree_ = &ui->Tree();
        tree_->StructureChangedAt(GetNode());
    }
}

void RectTransform::OnDisable() {
    NotifyUiStructureChanged(GetNode());
}

void RectTransform::RegisterType() {
    using Reader = std::function<void(RectTransform&, const JsonView&, BuildContext&)>;
    ComponentRegistry::Instance()
        .Register<RectTransform>("RectTransform")
        .Field("_anchorMin", &RectTransform::anchorMin_)
        .Field("_anchorMax", &RectTransform::anchorMax_)
        .Field("_pivot", &RectTransform::pivot_)
        .Field("_anchoredPosition", &RectTransform::anchoredPosition_)
        .Field("_sizeDelta", &RectTransform::sizeDelta_)
        // Corners relative to the anchors, an alternative to position and size; applied once every
        // field is read, so the pivot's place in the file does not matter.
        .Field("_offsetMin", Reader([](RectTransform& r, const JsonView& v, BuildContext& ctx) {
                   const Vector2 offset = v.Vec2();
                   ctx.Defer([&r, offset] { r.SetOffsetMin(offset); });
               }))
        .Field("_offsetMax", Reader([](RectTransform& r, const JsonView& v, BuildContext& ctx) {
                   const Vector2 offset = v.Vec2();
                   ctx.Defer([&r, offset] { r.SetOffsetMax(offset); });
               }))
        .Field("_touchFilter", Reader([](RectTransform& r, const JsonView& v, BuildContext&) {
                   r.filter_ = ReadTouchFilter(v);
               }));
}

}  // namespace engine
