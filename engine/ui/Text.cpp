/*
 * Draws a text label and measures it, both through the painter's line-breaking code. Draw runs in
 * screen pixels using the element's state, while PreferredSize works in canvas units and needs no
 * state. Content files fill the private fields through the table in RegisterType, and code uses
 * the setters.
 */
#include "engine/ui/Text.h"

#include "engine/runtime/ComponentRegistry.h"

namespace engine {

void Text::SetText(std::string_view text) {
    text_.assign(text.data(), text.size());
}

Vector2 Text::PreferredSize(float wrapWidth) const {
    // Measured at the baked size, then scaled: glyph advances scale linearly with the size.
    if (fontSize_ <= 0) return {};
    const float bake = UiAtlas::kTextBakeSize;
    // At font size 36, k is 36 / 48 = 0.75: a wrap width of 300 units is measured as 400 at the
    // baked size, and the result is multiplied by 0.75 on the way back.
    const float k = fontSize_ / bake;
    return MeasureUiText(UiAtlas::Shared(), text_, bold_ ? UiFont::Bold : UiFont::Regular, bake,
                         wrapWidth > 0 ? wrapWidth / k : 0) *
           k;
}

void Text::Draw(UiPainter& painter, const UiElementState& state) {
    const UiFont font = bold_ ? UiFont::Bold : UiFont::Regular;
    if (shadowColor_.a > 0) {
        Color sc = shadowColor_;
        sc.a *= state.alpha;
        Rect r = state.screenRect;
        r.x += shadowOffset_ * state.scale.x;
        // Screen y points up, so subtracting moves the shadow down.
        r.y -= shadowOffset_ * state.scale.y;
        painter.Text(r, text_, font, fontSize_ * state.scale.y, sc, alignment_, wrap_);
    }
    Color c = color_;
    c.a *= state.alpha;
    painter.Text(state.screenRect, text_, font, fontSize_ * state.scale.y, c, alignment_, wrap_);
}

TextAlignment ReadTextAlignment(const JsonView& v) {
    const int i =
        v.Enum({"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
                "LowerLeft", "LowerCenter", "LowerRight", "Left", "Center", "Right"});
    // The three short names come back as 9 to 11 and map to the middle row, 3 to 5: "Center" is
    // 10, so 10 - 9 + 3 = 4, MiddleCenter. The list order must match TextAlignment.
    return static_cast<TextAlignment>(i < 9 ? i : i - 9 + 3);
}

void Text::RegisterType() {
    using Reader = std::function<void(Text&, const JsonView&, BuildContext&)>;
    ComponentRegistry::Instance()
        .Register<Text>("Text")
        .Field("_text", &Text::text_)
        .Field("_fontSize",
               Reader([](Text& t, const JsonView& v, BuildContext&) { t.fontSize_ = v.Float(1, 1000); }))
        .Field("_color", &Text::color_)
        .Field("_alignment",
               Reader([](Text& t, const JsonView& v, BuildContext&) { t.alignment_ = ReadTextAlignment(v); }))
        .Field("_wrap", &Text::wrap_)
        .Field("_bold", &Text::bold_)
        .Field("_raycastTarget", &Text::raycastTarget_)
        .Field("_shadowColor", &Text::shadowColor_)
        .Field("_shadowOffset", Reader([](Text& t, const JsonView& v, BuildContext&) {
                   t.shadowOffset_ = v.Float(-100, 100);
               }));
}

}  // namespace engine
