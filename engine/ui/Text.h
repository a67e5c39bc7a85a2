#pragma once
// A text label on a UI element: DejaVu Sans (regular or bold) at a size in canvas units, a
// colour, one of nine alignments and word wrapping at the rectangle's width. Formatting ("{0}
// coins") is the caller's: set the finished string. Not a touch target unless asked.
#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiPainter.h"

namespace engine {

class Text final : public UiBehaviour {
public:
    static void RegisterType();

    const std::string& GetText() const { return text_; }
    // Reuses the string's storage: steady per-frame updates of a counter allocate nothing.
    void SetText(std::string_view text);
    float FontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size > 0 ? size : 0; }
    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    TextAlignment Alignment() const { return alignment_; }
    void SetAlignment(TextAlignment a) { alignment_ = a; }
    bool Wrap() const { return wrap_; }
    void SetWrap(bool v) { wrap_ = v; }
    bool Bold() const { return bold_; }
    void SetBold(bool v) { bold_ = v; }
    // A copy drawn below and to the right first, so texts read on the battlefield (alpha 0: none).
    Color ShadowColor() const { return shadowColor_; }
    void SetShadowColor(Color c) { shadowColor_ = c; }
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }

    // Width and height the text takes in canvas units (wrapping at `wrapWidth` units; <= 0: none).
    Vector2 PreferredSize(float wrapWidth = 0) const;

    bool TakesTouches() const override { return raycastTarget_; }
    void Draw(UiPainter& painter, const UiElementState& state) override;

private:
    std::string text_;
    float fontSize_ = 36;
    Color color_ = Color::White();
    TextAlignment alignment_ = TextAlignment::MiddleCenter;
    bool wrap_ = true;
    bool bold_ = false;
    bool raycastTarget_ = false;
    Color shadowColor_ = Color::Clear();
    float shadowOffset_ = 3;  // canvas units
};

// "UpperLeft" ... "LowerRight"; also "Left", "Center", "Right" for the middle row.
TextAlignment ReadTextAlignment(const JsonView& v);

}  // namespace engine
