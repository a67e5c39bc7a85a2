#pragma once
// Easing curves by name: each maps normalised time [0, 1] to progress, 0 at t = 0 and 1 at t = 1
// (back and elastic overshoot in between). Content names them as the enum spells them ("OutBack").
#include <optional>
#include <string_view>

namespace engine {

enum class Ease : unsigned char {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    Count
};

// Progress of `ease` at normalised time `t`; t is clamped to [0, 1], the ends are exact.
float Evaluate(Ease ease, float t);

// The name content uses for `ease` ("InOutSine").
std::string_view EaseName(Ease ease);
// The ease called `name` (exact spelling), or nothing.
std::optional<Ease> TryParseEase(std::string_view name);
// As TryParseEase, but an unknown name throws ArgumentError("Unknown ease name 'X'").
Ease ParseEase(std::string_view name);

}  // namespace engine
