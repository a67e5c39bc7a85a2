#pragma once
// How a canvas maps its reference resolution onto a screen of any size and aspect.
//
//   Expand (default)   factor = min(screen w / ref w, screen h / ref h): the whole reference
//                      layout always fits; the spare length of the other axis widens (landscape)
//                      or heightens (a taller phone) the canvas, and elements anchored to the
//                      edges move out with them.
//   Shrink             factor = max(...): the reference layout fills the screen; the longer
//                      axis is cropped.
//   Match              geometric blend by `match` (0 = follow the width, 1 = follow the height).
//   ConstantPixels     factor = 1: one reference unit is one pixel.
// Screens of 0 pixels (minimised) or non-finite settings never produce a zero or non-finite
// factor: the factor is kept in [kMinFactor, kMaxFactor].
#include <cstdint>
#include <string_view>

#include "engine/core/Vector2.h"
#include "engine/input/Screen.h"

namespace engine {

enum class CanvasScaleMode : std::uint8_t { Expand, Shrink, Match, ConstantPixels };

struct CanvasScaleSettings {
    CanvasScaleMode mode = CanvasScaleMode::Expand;
    Vector2 referenceResolution{1080, 1920};
    float match = 0.5f;  // Match mode only, 0..1
};

constexpr float kMinCanvasFactor = 1e-4f;
constexpr float kMaxCanvasFactor = 1e4f;

// Screen pixels per reference unit.
float CanvasScaleFactor(const CanvasScaleSettings& settings, ScreenSize screen);

}  // namespace engine
