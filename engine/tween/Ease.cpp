#include "engine/tween/Ease.h"

#include <tweeny/tweeny.h>

#include <array>
#include <string>

#include "engine/core/Errors.h"

namespace engine {

namespace {

constexpr std::array<std::string_view, static_cast<int>(Ease::Count)> kNames = {
    "Linear",    "InSine",     "OutSine",     "InOutSine", "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",   "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InBack",     "OutBack",     "InOutBack", "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce",  "InOutBounce",
};

template <class Curve>
float Run(const Curve& curve, float t) {
    return curve.template run<float>(t, 0.0f, 1.0f);
}

// sin(x) for |x| <= pi/2 by its odd series to x^11, in double. The series is off by under 6e-8
// there, below float resolution: the curves stay monotonic and closer to exact than the float
// libm calls they replace, which cost several times more on the per-frame path.
double SineQuarterTurn(double x) {
    double x2 = x * x;
    double tail = x2 * (-1.0 / 6 +
                        x2 * (1.0 / 120 + x2 * (-1.0 / 5040 + x2 * (1.0 / 362880 + x2 * (-1.0 / 39916800)))));
    return x + x * tail;
}

constexpr double kHalfPi = 1.57079632679489661923;

}  // namespace

float Evaluate(Ease ease, float t) {
    // Every curve starts at 0 and ends at 1; pinning the ends keeps float noise (and the expo curves'
    // 2^-10 step) out of final values, so a finished tween lands exactly on its end value.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    using E = tweeny::easing;
    switch (ease) {
        case Ease::Linear:
            return t;
        // 1 - cos(t pi/2), sin(t pi/2) and (1 - cos(t pi)) / 2, each as a sine on [-pi/2, pi/2].
        case Ease::InSine:
            return static_cast<float>(1 - SineQuarterTurn((1 - static_cast<double>(t)) * kHalfPi));
        case Ease::OutSine:
            return static_cast<float>(SineQuarterTurn(t * kHalfPi));
        case Ease::InOutSine:
            return static_cast<float>(0.5 +
                                      0.5 * SineQuarterTurn((2 * static_cast<double>(t) - 1) * kHalfPi));
        case Ease::InQuad:
            return Run(E::quadraticIn, t);
        case Ease::OutQuad:
            return Run(E::quadraticOut, t);
        case Ease::InOutQuad:
            return Run(E::quadraticInOut, t);
        case Ease::InCubic:
            return Run(E::cubicIn, t);
        case Ease::OutCubic:
            return Run(E::cubicOut, t);
        case Ease::InOutCubic:
            return Run(E::cubicInOut, t);
        case Ease::InQuart:
            return Run(E::quarticIn, t);
        case Ease::OutQuart:
            return Run(E::quarticOut, t);
        case Ease::InOutQuart:
            return Run(E::quarticInOut, t);
        case Ease::InQuint:
            return Run(E::quinticIn, t);
        case Ease::OutQuint:
            return Run(E::quinticOut, t);
        case Ease::InOutQuint:
            return Run(E::quinticInOut, t);
        case Ease::InExpo:
            return Run(E::exponentialIn, t);
        case Ease::OutExpo:
            return Run(E::exponentialOut, t);
        case Ease::InOutExpo:
            return Run(E::exponentialInOut, t);
        case Ease::InCirc:
            return Run(E::circularIn, t);
        case Ease::OutCirc:
            return Run(E::circularOut, t);
        case Ease::InOutCirc:
            return Run(E::circularInOut, t);
        case Ease::InBack:
            return Run(E::backIn, t);
        case Ease::OutBack:
            return Run(E::backOut, t);
        case Ease::InOutBack:
            return Run(E::backInOut, t);
        case Ease::InElastic:
            return Run(E::elasticIn, t);
        case Ease::OutElastic:
            return Run(E::elasticOut, t);
        case Ease::InOutElastic:
            return Run(E::elasticInOut, t);
        case Ease::InBounce:
            return Run(E::bounceIn, t);
        case Ease::OutBounce:
            return Run(E::bounceOut, t);
        case Ease::InOutBounce:
            return Run(E::bounceInOut, t);
        case Ease::Count:
            break;
    }
    return t;
}

std::string_view EaseName(Ease ease) {
    auto i = static_cast<std::size_t>(ease);
    return i < kNames.size() ? kNames[i] : std::string_view("?");
}

std::optional<Ease> TryParseEase(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Ease>(i);
    return std::nullopt;
}

Ease ParseEase(std::string_view name) {
    if (auto ease = TryParseEase(name)) return *ease;
    throw ArgumentError("ease", "Unknown ease name '" + std::string(name) + "'");
}

}  // namespace engine
