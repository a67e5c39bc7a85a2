#pragma once
// Adds UI shapes to an ImGui draw list. Takes screen rectangles in pixels from the bottom-left
// (the engine's screen convention) and flips them into the draw list's top-left space. Everything
// samples the one UI texture (UiAtlas), so a whole frame stays one draw command.
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/ui/UiAtlas.h"
#include "engine/ui/UiTypes.h"

struct ImDrawList;

namespace engine {

enum class TextAlignment : std::uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

enum class RadialOrigin : std::uint8_t { Bottom, Right, Top, Left };

// Width and height in pixels of `text` drawn `sizePx` high (`wrapWidth` <= 0: no wrapping).
Vector2 MeasureUiText(const UiAtlas& atlas, std::string_view text, UiFont font, float sizePx,
                      float wrapWidth);

class UiPainter {
public:
    UiPainter(ImDrawList& list, const UiAtlas& atlas, float screenHeight);

    ImDrawList& List() const { return list_; }
    const UiAtlas& Atlas() const { return atlas_; }

    // A flat rectangle.
    void Fill(const Rect& r, Color c);
    // A sprite stretched over `r` (null: flat).
    void Image(const Rect& r, const Sprite* s, Color c);
    // A sprite with its borders kept at `borderScale` screen pixels per sprite pixel.
    void Sliced(const Rect& r, const Sprite& s, Color c, float borderScale);
    // The part of the sprite from one edge up to `amount` (0..1) of the width.
    void FillHorizontal(const Rect& r, const Sprite* s, Color c, float amount, bool fromRight);
    // The sector of the sprite swept from `origin` by `amount` (0..1) of a full turn.
    void FillRadial(const Rect& r, const Sprite* s, Color c, float amount, RadialOrigin origin,
                    bool clockwise);
    // A flat triangle (screen points).
    void Triangle(Vector2 a, Vector2 b, Vector2 c, Color col);
    // The darkened screen around a hole: four rectangles (the draw lists have no stencil).
    void Surround(const Rect& area, const Rect& hole, Color c);
    // The same around the ellipse inscribed in `hole`: the four rectangles, then a fan of quads
    // from the ellipse out to the hole's rectangle.
    void SurroundEllipse(const Rect& area, const Rect& hole, Color c);

    // Limits what is drawn until the matching PopClip to `r` (screen pixels from the bottom-left),
    // within the clip already in force.
    void PushClip(const Rect& r);
    void PopClip();

    // Vertices written so far, and the turn of those written since `firstVertex` (rotated elements).
    int VertexCount() const;
    void Turn(int firstVertex, const UiRotation& rotation);

    // Text in `r`, `sizePx` high per line; wraps at the rectangle's width when `wrap`.
    void Text(const Rect& r, std::string_view text, UiFont font, float sizePx, Color c, TextAlignment align,
              bool wrap);
    // Width and height in pixels that Text would take (`wrapWidth` <= 0: no wrapping).
    Vector2 MeasureText(std::string_view text, UiFont font, float sizePx, float wrapWidth) const {
        return MeasureUiText(atlas_, text, font, sizePx, wrapWidth);
    }

private:
    void Quad(float x0, float y0, float x1, float y1, Vector2 uv0, Vector2 uv1, unsigned col);
    float Flip(float y) const { return screenHeight_ - y; }

    ImDrawList& list_;
    const UiAtlas& atlas_;
    float screenHeight_;
};

// RGBA as the draw lists want it, clamped.
unsigned PackColor(Color c);

}  // namespace engine
