/*
 * Works out one hole and uses it for both drawing and touches, so the clear area and the area that
 * lets a press through match. Contains and Draw both ask HoleRect anew, so a moving target needs
 * no notification.
 */
#include "engine/ui/HighlightOverlay.h"

#include "engine/runtime/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPainter.h"

namespace engine {

void HighlightOverlay::SetTarget(RectTransform* target) {
    target_ = target;
}

Rect HighlightOverlay::HoleRect() const {
    const RectTransform* target = target_.Get();
    // A target takes precedence over the stored rectangle, which is used unpadded.
    if (!target) return hole_;
    const UiElementState& s = target->State();
    const float px = padding_ * s.scale.x, py = padding_ * s.scale.y;
    const Rect& r = s.screenRect;
    // Padding of 10 at scale 2 adds 20 pixels on each side, so a width of 100 becomes 140.
    // Negative padding shrinks the hole, and Contains treats a size of zero or less as no hole.
    return {r.x - px, r.y - py, r.width + 2 * px, r.height + 2 * py};
}

bool HighlightOverlay::Contains(const UiElementState& state, Vector2 point) const {
    const Rect hole = HoleRect();
    bool inHole = hole.width > 0 && hole.height > 0 && hole.Contains(point);
    if (inHole && round_) {
        const Vector2 c = hole.Center();
        const float u = (point.x - c.x) / (hole.width * 0.5f), v = (point.y - c.y) / (hole.height * 0.5f);
        // Offsets are in half-sizes of the hole, which are above zero here. A corner gives 1 + 1 =
        // 2 and so lies outside the ellipse.
        inHole = u * u + v * v <= 1;
    }
    return state.screenRect.Contains(point) && !inHole;
}

void HighlightOverlay::Draw(UiPainter& painter, const UiElementState& state) {
    Color c = color_;
    c.a *= state.alpha;
    if (round_)
        painter.SurroundEllipse(state.screenRect, HoleRect(), c);
    else
        painter.Surround(state.screenRect, HoleRect(), c);
}

void HighlightOverlay::RegisterType() {
    using Reader = std::function<void(HighlightOverlay&, const JsonView&, BuildContext&)>;
    ComponentRegistry::Instance()
        .Register<HighlightOverlay>("HighlightOverlay")
        .Field("_color", &HighlightOverlay::color_)
        .Field("_target", &HighlightOverlay::target_)
        .Field("_padding", Reader([](HighlightOverlay& o, const JsonView& v, BuildContext&) {
                   o.padding_ = v.Float(-10000, 10000);
               }))
        .Field("_blocksOutside", &HighlightOverlay::blocksOutside_)
        .Field("_round", &HighlightOverlay::round_);
}

}  // namespace engine
