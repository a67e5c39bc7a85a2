/*
 * Rasterises distance shapes into a small picture. The paint calls differ only in how they choose
 * a colour; PaintWith blends it into float pixels whose colour is already multiplied by alpha,
 * then Resolve rebuilds the 8-bit copy that At reads. Keeping the floats avoids rounding anew with
 * each layer. The shape functions below supply the distances.
 */
#include "engine/ui/SpriteBitmap.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Sizes below 1 become 1, so there is always a pixel. Resolving at once makes the byte copy
// readable before anything is painted.
SpriteBitmap::SpriteBitmap(int width, int height)
    : pixels_(static_cast<std::size_t>(std::max(width, 1)) * std::max(height, 1) * 4, 0.0f),
      width_(std::max(width, 1)),
      height_(std::max(height, 1)) {
    Resolve();
}

template <class ColorAt>
void SpriteBitmap::PaintWith(const SpriteShape& shape, float feather, ColorAt&& colorAt) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const Vector2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            const float d = shape(p);
            // With a feather of 1 a distance of -0.5 gives 1, 0 gives 0.5 and 0.5 gives 0: a
            // one-pixel smooth edge.
            const float coverage = std::clamp(0.5f - d / feather, 0.0f, 1.0f);
            if (coverage <= 0) continue;
            Color c = colorAt(p, d);
            const float a = std::clamp(c.a, 0.0f, 1.0f) * coverage;
            // Row 0 of the stored picture is the top.
            float* px = &pixels_[(static_cast<std::size_t>(height_ - 1 - y) * width_ + x) * 4];
            px[0] = c.r * a + px[0] * (1 - a);
            px[1] = c.g * a + px[1] * (1 - a);
            px[2] = c.b * a + px[2] * (1 - a);
            px[3] = a + px[3] * (1 - a);
        }
    }
    Resolve();
}

void SpriteBitmap::Paint(const SpriteShape& shape, Color color) {
    PaintWith(shape, 1.0f, [color](Vector2, float) { return color; });
}

void SpriteBitmap::PaintGradient(const SpriteShape& shape, Color bottom, Color top) {
    const float h = static_cast<float>(height_);
    // The blend follows the bitmap's height, not the shape's, so a small shape shows only part of
    // it.
    PaintWith(shape, 1.0f, [=](Vector2 p, float) { return Color::Lerp(bottom, top, p.y / h); });
}

void SpriteBitmap::PaintSoft(const SpriteShape& shape, Color color, float softness) {
    const float s = std::max(softness, 1.0f);
    PaintWith(shape, 1.0f, [=](Vector2, float d) {
        Color c = color;
        // Counts depth inwards from the edge: 0 there, 1 at s pixels inside, then eased by the
        // cubic below.
        const float t = std::clamp(-d / s, 0.0f, 1.0f);
        c.a *= t * t * (3 - 2 * t);
        return c;
    });
}

void SpriteBitmap::Resolve() {
    rgba_.resize(pixels_.size());
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
        const float a = pixels_[i + 3];
        auto byte = [](float v) {
            return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
        };
        // Divides the alpha back out, since the bytes hold plain colour; clear pixels become black
        // instead of dividing by zero.
        for (int k = 0; k < 3; ++k) rgba_[i + k] = byte(a > 0 ? pixels_[i + k] / a : 0);
        rgba_[i + 3] = byte(a);
    }
}

// Takes y from the bottom and checks no range: x and y must lie inside the bitmap.
Color SpriteBitmap::At(int x, int y) const {
    const std::uint8_t* p = &rgba_[(static_cast<std::size_t>(height_ - 1 - y) * width_ + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

namespace shape {

float Circle(Vector2 p, Vector2 centre, float radius) {
    return (p - centre).Magnitude() - radius;
}

float Box(Vector2 p, Vector2 centre, Vector2 half, float radius) {
    const Vector2 d{std::abs(p.x - centre.x) - half.x + radius, std::abs(p.y - centre.y) - half.y + radius};
    const Vector2 outside{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
    return outside.Magnitude() + std::min(std::max(d.x, d.y), 0.0f) - radius;
}

float Segment(Vector2 p, Vector2 a, Vector2 b, float radius) {
    const Vector2 pa = p - a, ba = b - a;
    const float len = Vector2::Dot(ba, ba);
    // A segment of no length becomes a disc round a.
    const float h = len > 0 ? std::clamp(Vector2::Dot(pa, ba) / len, 0.0f, 1.0f) : 0.0f;
    return (pa - ba * h).Magnitude() - radius;
}

float Polygon(Vector2 p, std::span<const Vector2> v) {
    if (v.size() < 3) return 1e9f;
    float d = Vector2::Dot(p - v[0], p - v[0]);
    float s = 1;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const Vector2 e = v[j] - v[i], w = p - v[i];
        const float len = Vector2::Dot(e, e);
        const float t = len > 0 ? std::clamp(Vector2::Dot(w, e) / len, 0.0f, 1.0f) : 0.0f;
        const Vector2 b = w - e * t;
        d = std::min(d, Vector2::Dot(b, b));
        // An edge flips the sign when a ray from p crosses it. The half-open test on y counts a
        // shared corner once, and either winding works.
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

Vector2 Rotate(Vector2 p, Vector2 pivot, float degrees) {
    // The point turns backwards, so the shape drawn through it turns counter-clockwise by
    // `degrees`.
    const float r = -degrees * 3.14159265f / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    const Vector2 q = p - pivot;
    return pivot + Vector2{q.x * c - q.y * s, q.x * s + q.y * c};
}

}  // namespace shape

}  // namespace engine
