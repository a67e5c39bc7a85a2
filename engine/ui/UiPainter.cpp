/*
 * Turns rectangles, sprites, fans and text into vertices of one ImGui draw list. Callers give y-up
 * screen pixels and Flip converts to the list's y-down space. Solid shapes sample the atlas's
 * white pixel, so they share the texture with sprites and glyphs. Shapes added later cover earlier
 * ones. To rotate a group, take VertexCount before drawing it and pass that to Turn afterwards.
 */
#include "engine/ui/UiPainter.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// Calls `line(begin, end)` for every line of `text`: hard breaks at '\n', soft ones where the
// words no longer fit `wrapWidth` pixels (<= 0: never). Blanks at a soft break are dropped.
template <class F>
void ForEachLine(ImFont& font, float sizePx, float wrapWidth, std::string_view text, F&& line) {
    const char* s = text.data();
    const char* const end = s + text.size();
    // ImGui's wrap function takes a scale relative to the baked size: 24 pixels from a 48-pixel
    // font gives 0.5.
    const float scale = sizePx / font.FontSize;
    while (s < end) {
        const char* eol = std::find(s, end, '\n');
        const char* stop = eol;
        bool soft = false;
        if (wrapWidth > 0) {
            const char* wrap = font.CalcWordWrapPositionA(scale, s, eol, wrapWidth);
            if (wrap <= s) {  // one glyph wider than the box: still progress by a whole character
                // Skips UTF-8 continuation bytes (binary 10xxxxxx), so a two-byte Cyrillic letter
                // is never cut in half. Without this forced step the loop would not advance.
                wrap = s + 1;
                while (wrap < eol && (static_cast<unsigned char>(*wrap) & 0xC0) == 0x80) ++wrap;
            }
            if (wrap < eol) stop = wrap, soft = true;
        }
        // Trailing blanks would shift centred and right-aligned lines; dropping '\r' also handles
        // CRLF text. Only the reported end moves, and the scan resumes from `stop`.
        const char* trimmed = stop;
        while (trimmed > s && (trimmed[-1] == ' ' || trimmed[-1] == '\t' || trimmed[-1] == '\r')) --trimmed;
        line(s, trimmed);
        s = stop;
        if (soft) {
            while (s < end && (*s == ' ' || *s == '\t')) ++s;
        } else if (s < end) {
            // A final newline adds no line: "a\n" is one line, while "a\n\nb" is three, the middle
            // one empty.
            ++s;  // the '\n'
        }
    }
}

}  // namespace

unsigned PackColor(Color c) {
    auto byte = [](float v) {
        // NaN and infinities become 0 before the clamp, because rounding NaN has no defined
        // result. 0.5 gives 127.5, which rounds to 128.
        return static_cast<unsigned>(std::lround(std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f) * 255));
    };
    return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

UiPainter::UiPainter(ImDrawList& list, const UiAtlas& atlas, float screenHeight)
    : list_(list), atlas_(atlas), screenHeight_(screenHeight) {}

void UiPainter::Quad(float x0, float y0, float x1, float y1, Vector2 uv0, Vector2 uv1, unsigned col) {
    // Written as negated comparisons so that NaN is rejected along with empty or inverted
    // rectangles. Sliced and Surround rely on this to skip pieces of no size.
    if (!(x1 > x0) || !(y1 > y0)) return;
    list_.PrimReserve(6, 4);
    // ImGui expects the top-left corner first, so the upper edge y1 leads, paired with uv0.
    list_.PrimRectUV({x0, Flip(y1)}, {x1, Flip(y0)}, {uv0.x, uv0.y}, {uv1.x, uv1.y}, col);
}

void UiPainter::Fill(const Rect& r, Color c) {
    if (c.a <= 0) return;
    const Vector2 w = atlas_.WhiteUv();
    Quad(r.x, r.y, r.x + r.width, r.y + r.height, w, w, PackColor(c));
}

void UiPainter::Image(const Rect& r, const Sprite* s, Color c) {
    if (!s) return Fill(r, c);
    if (c.a <= 0) return;
    Quad(r.x, r.y, r.x + r.width, r.y + r.height, s->uvMin, s->uvMax, PackColor(c));
}

// Draws a nine-patch: corners keep their scaled border size, edges stretch along one axis and the
// centre along both.
void UiPainter::Sliced(const Rect& r, const Sprite& s, Color c, float borderScale) {
    if (c.a <= 0) return;
    if (s.border.IsZero()) return Image(r, &s, c);
    // Screen sizes of the borders, shrunk together when the rectangle is smaller than both.
    float l = s.border.left * borderScale, rt = s.border.right * borderScale;
    float b = s.border.bottom * borderScale, t = s.border.top * borderScale;
    // With borders of 30 + 30 in a width of 40, k is 2/3: each border becomes 20 and the middle
    // column vanishes. The second test prevents division by zero when the width is negative.
    if (l + rt > r.width && l + rt > 0) {
        const float k = r.width / (l + rt);
        l *= k, rt *= k;
    }
    if (b + t > r.height && b + t > 0) {
        const float k = r.height / (b + t);
        b *= k, t *= k;
    }
    const Vector2 duv = s.uvMax - s.uvMin;
    const std::array<float, 4> xs{r.x, r.x + l, r.x + r.width - rt, r.x + r.width};
    const std::array<float, 4> ys{r.y, r.y + b, r.y + r.height - t, r.y + r.height};
    // Texture cuts use the sprite's own border pixels, without borderScale or shrinking, so a
    // smaller border shows the same texels scaled down.
    const std::array<float, 4> us{s.uvMin.x, s.uvMin.x + duv.x * s.border.left / s.size.x,
                                  s.uvMax.x - duv.x * s.border.right / s.size.x, s.uvMax.x};
    // v runs downwards: the bottom of the screen rectangle is the sprite's last row.
    const std::array<float, 4> vs{s.uvMax.y, s.uvMax.y - duv.y * s.border.bottom / s.size.y,
                                  s.uvMin.y + duv.y * s.border.top / s.size.y, s.uvMin.y};
    const unsigned col = PackColor(c);
    // Row 0 is the bottom one. ys rises while vs falls, so the top v of a cell is vs[row + 1].
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            Quad(xs[column], ys[row], xs[column + 1], ys[row + 1], {us[column], vs[row + 1]},
                 {us[column + 1], vs[row]}, col);
}

void UiPainter::FillHorizontal(const Rect& r, const Sprite* s, Color c, float amount, bool fromRight) {
    amount = std::clamp(std::isfinite(amount) ? amount : 0.0f, 0.0f, 1.0f);
    if (amount <= 0 || c.a <= 0) return;
    const Vector2 uv0 = s ? s->uvMin : atlas_.WhiteUv();
    const Vector2 uv1 = s ? s->uvMax : atlas_.WhiteUv();
    // The sprite is cropped, not squeezed: at amount 0.25 a 200-pixel bar draws 50 pixels with a
    // quarter of the texture's width.
    const float w = r.width * amount, du = (uv1.x - uv0.x) * amount;
    if (fromRight)
        Quad(r.x + r.width - w, r.y, r.x + r.width, r.y + r.height, {uv1.x - du, uv0.y}, uv1, PackColor(c));
    else
        Quad(r.x, r.y, r.x + w, r.y + r.height, uv0, {uv0.x + du, uv1.y}, PackColor(c));
}

void UiPainter::FillRadial(const Rect& r, const Sprite* s, Color c, float amount, RadialOrigin origin,
                           bool clockwise) {
    amount = std::clamp(std::isfinite(amount) ? amount : 0.0f, 0.0f, 1.0f);
    if (amount <= 0 || c.a <= 0 || r.width <= 0 || r.height <= 0) return;
    const Vector2 uv0 = s ? s->uvMin : atlas_.WhiteUv();
    const Vector2 uv1 = s ? s->uvMax : atlas_.WhiteUv();
    const float hw = r.width * 0.5f, hh = r.height * 0.5f;
    const Vector2 centre = r.Center();
    const float start = static_cast<int>(origin) * 0.5f * kPi - 0.5f * kPi;  // bottom, right, top, left
    // Angles grow counter-clockwise with y up, so a clockwise sweep runs negative.
    const float dir = clockwise ? -1.0f : 1.0f;
    const float sweep = amount * 2 * kPi;

    // A fan from the centre through the rectangle's edge at the start, at each corner passed and at
    // the end: between those points the edge is straight, so the fan covers the sector exactly.
    std::array<float, 6> offsets{};
    int n = 0;
    offsets[n++] = 0;
    std::array<float, 4> corners{std::atan2(hh, hw), std::atan2(hh, -hw), std::atan2(-hh, -hw),
                                 std::atan2(-hh, hw)};
    std::array<float, 4> passed{};
    int m = 0;
    for (float a : corners) {
        // Angle from the start to this corner, measured along the sweep and brought into 0 to 2
        // pi. On a square, clockwise from the bottom, the bottom-left corner is at 45 degrees and
        // the top-left at 135, so a quarter sweep of 90 passes only the first.
        float off = std::fmod((a - start) * dir, 2 * kPi);
        if (off < 0) off += 2 * kPi;
        if (off > 0 && off < sweep) {
            // Insertion in order of the sweep (at most four).
            int j = m++;
            for (; j > 0 && passed[j - 1] > off; --j) passed[j] = passed[j - 1];
            passed[j] = off;
        }
    }
    for (int i = 0; i < m; ++i) offsets[n++] = passed[i];
    offsets[n++] = sweep;

    const unsigned col = PackColor(c);
    auto vertex = [&](Vector2 p) {
        const float u = uv0.x + (uv1.x - uv0.x) * (p.x - r.x) / r.width;
        const float v = uv0.y + (uv1.y - uv0.y) * (r.y + r.height - p.y) / r.height;
        list_.PrimWriteVtx({p.x, Flip(p.y)}, {u, v}, col);
    };
    // The centre plus n edge points make n - 1 triangles. The reserved counts must match what is
    // written below.
    list_.PrimReserve((n - 1) * 3, n + 1);
    // Read after PrimReserve, which may start a new vertex offset and reset the current index.
    const ImDrawIdx base = static_cast<ImDrawIdx>(list_._VtxCurrentIdx);
    vertex(centre);
    for (int i = 0; i < n; ++i) {
        const float a = start + dir * offsets[i];
        const float dx = std::cos(a), dy = std::sin(a);
        // Distance from the centre to the rectangle along this direction: the nearer of the
        // vertical and horizontal sides. A ray almost parallel to a side gets FLT_MAX for it, so
        // the other side decides.
        const float t = std::min(std::abs(dx) > 1e-6f ? hw / std::abs(dx) : FLT_MAX,
                                 std::abs(dy) > 1e-6f ? hh / std::abs(dy) : FLT_MAX);
        vertex({centre.x + dx * t, centre.y + dy * t});
    }
    for (int i = 0; i + 1 < n; ++i) {
        list_.PrimWriteIdx(base);
        list_.PrimWriteIdx(static_cast<ImDrawIdx>(base + 1 + i));
        list_.PrimWriteIdx(static_cast<ImDrawIdx>(base + 2 + i));
    }
}

void UiPainter::PushClip(const Rect& r) {
    // The final `true` intersects with the current clip, so a nested clip can only narrow it. Each
    // push needs its PopClip.
    list_.PushClipRect({r.x, Flip(r.y + r.height)}, {r.x + r.width, Flip(r.y)}, true);
}

void UiPainter::PopClip() {
    list_.PopClipRect();
}

int UiPainter::VertexCount() const {
    return list_.VtxBuffer.Size;
}

// Rotates the vertices already written from `firstVertex` to the end of the list, going to y-up
// space for the rotation and back.
void UiPainter::Turn(int firstVertex, const UiRotation& rotation) {
    for (int i = firstVertex; i < list_.VtxBuffer.Size; ++i) {
        ImVec2& pos = list_.VtxBuffer[i].pos;
        const Vector2 p = rotation.Apply({pos.x, Flip(pos.y)});
        pos = {p.x, Flip(p.y)};
    }
}

void UiPainter::Triangle(Vector2 a, Vector2 b, Vector2 c, Color col) {
    if (col.a <= 0) return;
    const Vector2 w = atlas_.WhiteUv();
    const unsigned packed = PackColor(col);
    list_.PrimReserve(3, 3);
    const ImDrawIdx base = static_cast<ImDrawIdx>(list_._VtxCurrentIdx);
    for (Vector2 p : {a, b, c}) list_.PrimWriteVtx({p.x, Flip(p.y)}, {w.x, w.y}, packed);
    for (int i = 0; i < 3; ++i) list_.PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
}

void UiPainter::Surround(const Rect& area, const Rect& hole, Color c) {
    const float ax1 = area.x + area.width, ay1 = area.y + area.height;
    // The hole is cut down to the area first; if nothing of it remains, the whole area is filled.
    const float hx0 = std::clamp(hole.x, area.x, ax1), hx1 = std::clamp(hole.x + hole.width, area.x, ax1);
    const float hy0 = std::clamp(hole.y, area.y, ay1), hy1 = std::clamp(hole.y + hole.height, area.y, ay1);
    if (!(hx1 > hx0) || !(hy1 > hy0)) return Fill(area, c);
    if (c.a <= 0) return;
    const Vector2 w = atlas_.WhiteUv();
    const unsigned col = PackColor(c);
    // The strips below and above take the full width and the side ones only the hole's height, so
    // none overlap and a translucent colour stays even.
    Quad(area.x, area.y, ax1, hy0, w, w, col);  // below
    Quad(area.x, hy1, ax1, ay1, w, w, col);     // above
    Quad(area.x, hy0, hx0, hy1, w, w, col);     // left
    Quad(hx1, hy0, ax1, hy1, w, w, col);        // right
}

void UiPainter::SurroundEllipse(const Rect& area, const Rect& hole, Color c) {
    // The area outside the hole's rectangle comes first; the ring below then fills the gap between
    // that rectangle and the ellipse inside it.
    Surround(area, hole, c);
    if (c.a <= 0 || !(hole.width > 0) || !(hole.height > 0)) return;
    constexpr int kSegments = 48;
    const float hw = hole.width * 0.5f, hh = hole.height * 0.5f;
    const Vector2 centre = hole.Center();
    // Uniform angles plus the four corners, in order: between two of them the rectangle's edge is
    // straight, so each quad's outer side lies on it.
    std::array<float, kSegments + 5> angles{};
    int n = 0;
    // Both 0 and 2 pi are included, so the last pair of points closes the ring without wrapping
    // indices.
    for (int i = 0; i <= kSegments; ++i) angles[n++] = 2 * kPi * static_cast<float>(i) / kSegments;
    for (float a : {std::atan2(hh, hw), std::atan2(hh, -hw), std::atan2(-hh, -hw), std::atan2(-hh, hw)}) {
        // atan2 gives the lower corners negative angles; they must share the 0 to 2 pi range to
        // sort in among the others.
        if (a < 0) a += 2 * kPi;
        int j = n++;
        for (; j > 0 && angles[j - 1] > a; --j) angles[j] = angles[j - 1];
        angles[j] = a;
    }
    const Vector2 w = atlas_.WhiteUv();
    const unsigned col = PackColor(c);
    // With 49 + 4 = 53 angles this is 52 quads and 106 vertices.
    list_.PrimReserve((n - 1) * 6, n * 2);
    const ImDrawIdx base = static_cast<ImDrawIdx>(list_._VtxCurrentIdx);
    for (int i = 0; i < n; ++i) {
        const float dx = std::cos(angles[i]), dy = std::sin(angles[i]);
        const float t = std::min(std::abs(dx) > 1e-6f ? hw / std::abs(dx) : FLT_MAX,
                                 std::abs(dy) > 1e-6f ? hh / std::abs(dy) : FLT_MAX);
        // Vertices go in pairs, ellipse point then rectangle point, which is why the index loop
        // steps by two.
        list_.PrimWriteVtx({centre.x + dx * hw, Flip(centre.y + dy * hh)}, {w.x, w.y}, col);
        list_.PrimWriteVtx({centre.x + dx * t, Flip(centre.y + dy * t)}, {w.x, w.y}, col);
    }
    for (int i = 0; i + 1 < n; ++i) {
        const ImDrawIdx e0 = static_cast<ImDrawIdx>(base + 2 * i), b0 = static_cast<ImDrawIdx>(e0 + 1);
        const ImDrawIdx e1 = static_cast<ImDrawIdx>(e0 + 2), b1 = static_cast<ImDrawIdx>(e0 + 3);
        for (ImDrawIdx idx : {e0, b0, b1, e0, b1, e1}) list_.PrimWriteIdx(idx);
    }
}

void UiPainter::Text(const Rect& r, std::string_view text, UiFont which, float sizePx, Color c,
                     TextAlignment align, bool wrap) {
    if (text.empty() || c.a <= 0 || !(sizePx > 0.5f)) return;
    ImFont& font = *atlas_.Font(which);
    // At least 1 pixel, since ForEachLine takes 0 as "do not wrap".
    const float wrapWidth = wrap ? std::max(r.width, 1.0f) : 0.0f;
    int lines = 0;
    // The lines are counted first because middle and lower alignment need the height of the whole
    // block.
    ForEachLine(font, sizePx, wrapWidth, text, [&](const char*, const char*) { ++lines; });
    // Alignments count row by row, three to a row: 5 gives column 2, row 1, which is MiddleRight.
    const int column = static_cast<int>(align) % 3, row = static_cast<int>(align) / 3;
    const float height = lines * sizePx;
    // Top edge of the first line, in draw-list space (y down).
    float top = Flip(r.y + r.height);
    // Two 20-pixel lines in a height of 100 start 30 down when centred, 60 at the bottom. Text
    // taller than the rectangle gets a negative offset and sticks out above.
    if (row == 1) top += (r.height - height) * 0.5f;
    if (row == 2) top += r.height - height;
    const unsigned col = PackColor(c);
    ForEachLine(font, sizePx, wrapWidth, text, [&](const char* b, const char* e) {
        float x = r.x;
        if (column != 0) {
            const float w = font.CalcTextSizeA(sizePx, FLT_MAX, 0, b, e).x;
            x += column == 1 ? (r.width - w) * 0.5f : r.width - w;
        }
        // Only the drawn position is rounded to whole pixels; `top` keeps its fraction, so
        // rounding does not build up. Empty lines draw nothing but still take their height.
        if (e > b) list_.AddText(&font, sizePx, {std::round(x), std::round(top)}, col, b, e);
        top += sizePx;
    });
}

Vector2 MeasureUiText(const UiAtlas& atlas, std::string_view text, UiFont which, float sizePx,
                      float wrapWidth) {
    if (text.empty() || !(sizePx > 0)) return {};
    ImFont& font = *atlas.Font(which);
    Vector2 size;
    ForEachLine(font, sizePx, wrapWidth, text, [&](const char* b, const char* e) {
        // The widest line sets the width, without the trailing blanks ForEachLine trims.
        size.x = std::max(size.x, font.CalcTextSizeA(sizePx, FLT_MAX, 0, b, e).x);
        size.y += sizePx;
    });
    return size;
}

}  // namespace engine
