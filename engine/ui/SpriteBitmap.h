#pragma once
// A small RGBA picture painted by code from signed-distance shapes: the game's own art.
// Coordinates are pixels from the bottom-left (y up); a shape is a function giving the signed
// distance in pixels from its outline (negative inside), anti-aliased over one pixel.
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"

namespace engine {

using SpriteShape = std::function<float(Vector2)>;

class SpriteBitmap {
public:
    SpriteBitmap(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Top row first, straight alpha, 8 bits per channel.
    const std::vector<std::uint8_t>& Pixels() const { return rgba_; }
    Color At(int x, int y) const;  // y from the bottom

    // Paints `shape` over what is there (source over).
    void Paint(const SpriteShape& shape, Color color);
    // Same, with a vertical gradient from `bottom` (y = 0) to `top` (y = height).
    void PaintGradient(const SpriteShape& shape, Color bottom, Color top);
    // Same, with `color` fading out towards the outline over `softness` pixels (glows, shadows).
    void PaintSoft(const SpriteShape& shape, Color color, float softness);

private:
    template <class ColorAt>
    void PaintWith(const SpriteShape& shape, float feather, ColorAt&& colorAt);
    std::vector<float> pixels_;  // premultiplied while painting
    mutable std::vector<std::uint8_t> rgba_;
    int width_, height_;
    void Resolve();
};

// Distance functions and their combinations.
namespace shape {
float Circle(Vector2 p, Vector2 centre, float radius);
// Box of half extents `half`, corners rounded by `radius`.
float Box(Vector2 p, Vector2 centre, Vector2 half, float radius = 0);
// A capsule along a..b of the given radius.
float Segment(Vector2 p, Vector2 a, Vector2 b, float radius);
// Any simple polygon, counter-clockwise or not.
float Polygon(Vector2 p, std::span<const Vector2> points);
// Rotates p by -degrees about `pivot` (so a shape evaluated at the result turns by +degrees).
Vector2 Rotate(Vector2 p, Vector2 pivot, float degrees);
inline float Union(float a, float b) {
    return a < b ? a : b;
}
inline float Subtract(float a, float b) {
    return a > -b ? a : -b;
}
inline float Intersect(float a, float b) {
    return a > b ? a : b;
}
inline float Ring(float d, float thickness) {
    return (d < 0 ? -d : d) - thickness * 0.5f;
}
}  // namespace shape

}  // namespace engine
