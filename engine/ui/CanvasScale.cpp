#include "engine/ui/CanvasScale.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaleFactor(const CanvasScaleSettings& s, ScreenSize screen) {
    if (s.mode == CanvasScaleMode::ConstantPixels) return 1;
    // A minimised window reports 0 x 0: lay out as if one pixel wide, which recovers as soon as
    // the window has a size again.
    const float w = static_cast<float>(std::max(screen.width, 1));
    const float h = static_cast<float>(std::max(screen.height, 1));
    const float rw = s.referenceResolution.x > 0 ? s.referenceResolution.x : 1080;
    const float rh = s.referenceResolution.y > 0 ? s.referenceResolution.y : 1920;
    const float fx = w / rw, fy = h / rh;
    float f = 1;
    switch (s.mode) {
        case CanvasScaleMode::Expand:
            f = std::min(fx, fy);
            break;
        case CanvasScaleMode::Shrink:
            f = std::max(fx, fy);
            break;
        case CanvasScaleMode::Match: {
            const float m = std::clamp(std::isfinite(s.match) ? s.match : 0.5f, 0.0f, 1.0f);
            f = std::exp2(std::log2(fx) * (1 - m) + std::log2(fy) * m);
            break;
        }
        case CanvasScaleMode::ConstantPixels:
            break;
    }
    if (!std::isfinite(f)) f = 1;
    return std::clamp(f, kMinCanvasFactor, kMaxCanvasFactor);
}

}  // namespace engine
