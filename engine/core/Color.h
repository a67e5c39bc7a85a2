/*
 * Small value type for colour arithmetic, usable in constant expressions; its operators treat
 * alpha like the other components, and Lerp is built from them.
 */
#pragma once
// Linear RGBA colour, components in [0, 1] by convention (not clamped).

namespace engine {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }

    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr bool operator==(const Color&) const = default;
    // t is not clamped: going from 0 to 1, t = 1.5 gives 1.5, so callers keep t within 0 to 1.
    static constexpr Color Lerp(Color x, Color y, float t) { return x + (y - x) * t; }
};

}  // namespace engine
