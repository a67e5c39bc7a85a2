#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Errors.h"
#include "engine/tween/Ease.h"

using namespace engine;

namespace {

struct EaseCase {
    const char* name;
    float atQuarter;  // Penner's equation at t = 0.25
};

// Expected values worked out by hand from the standard equations, so a curve bound to the wrong
// name, or a broken one, shows up.
const EaseCase kCases[] = {
    {"Linear", 0.25f},           {"InSine", 0.0761205f},
    {"OutSine", 0.3826834f},     {"InOutSine", 0.1464466f},
    {"InQuad", 0.0625f},         {"OutQuad", 0.4375f},
    {"InOutQuad", 0.125f},       {"InCubic", 0.015625f},
    {"OutCubic", 0.578125f},     {"InOutCubic", 0.0625f},
    {"InQuart", 0.00390625f},    {"OutQuart", 0.6835938f},
    {"InOutQuart", 0.03125f},    {"InQuint", 0.0009765625f},
    {"OutQuint", 0.7626953f},    {"InOutQuint", 0.015625f},
    {"InExpo", 0.0055243f},      {"OutExpo", 0.8232233f},
    {"InOutExpo", 0.015625f},    {"InCirc", 0.0317542f},
    {"OutCirc", 0.6614378f},     {"InOutCirc", 0.0669873f},
    {"InBack", -0.0641366f},     {"OutBack", 0.8174097f},
    {"InOutBack", -0.0996818f},  {"InElastic", -0.0055243f},
    {"OutElastic", 0.9116117f},  {"InOutElastic", 0.0119694f},
    {"InBounce", 0.0273438f},    {"OutBounce", 0.4726563f},
    {"InOutBounce", 0.1171875f},
};

}  // namespace

TEST(Ease, EveryCurveEndsExactlyAndMatchesItsEquation) {
    ASSERT_EQ(std::size(kCases), static_cast<std::size_t>(Ease::Count));
    for (const EaseCase& c : kCases) {
        SCOPED_TRACE(c.name);
        Ease ease = ParseEase(c.name);
        EXPECT_EQ(EaseName(ease), c.name);
        EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f);
        EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f);  // clamped
        EXPECT_EQ(Evaluate(ease, 1.5f), 1.0f);
        EXPECT_NEAR(Evaluate(ease, 0.25f), c.atQuarter, 1e-5f);
        // Close to the ends the curves are close to their end values (no jump but expo's 2^-10).
        EXPECT_NEAR(Evaluate(ease, 1e-6f), 0.0f, 2e-3f);
        EXPECT_NEAR(Evaluate(ease, 1.0f - 1e-6f), 1.0f, 2e-3f);
    }
}

// The sine curves use their own series instead of libm: it must track the exact curve to float
// precision and never step backwards (a wobble would jitter slow tweens).
TEST(Ease, SineCurvesTrackTheExactCurveAndNeverStepBack) {
    struct Curve {
        Ease ease;
        double (*exact)(double);
    };
    const Curve curves[] = {
        {Ease::InSine, [](double t) { return 1 - std::cos(t * M_PI / 2); }},
        {Ease::OutSine, [](double t) { return std::sin(t * M_PI / 2); }},
        {Ease::InOutSine, [](double t) { return (1 - std::cos(t * M_PI)) / 2; }},
    };
    for (const Curve& c : curves) {
        SCOPED_TRACE(EaseName(c.ease));
        float previous = 0;
        for (int i = 0; i <= 100000; ++i) {
            float t = static_cast<float>(i) / 100000;
            float v = Evaluate(c.ease, t);
            ASSERT_NEAR(v, c.exact(t), 2e-7) << "t = " << t;
            ASSERT_GE(v, previous) << "t = " << t;
            previous = v;
        }
    }
}

TEST(Ease, UnknownNamesAreRefusedWithTheName) {
    EXPECT_FALSE(TryParseEase("outBack").has_value());  // spelling is exact
    EXPECT_FALSE(TryParseEase("").has_value());
    try {
        ParseEase("Bouncy");
        FAIL() << "no error";
    } catch (const ArgumentError& e) {
        EXPECT_STREQ(e.what(), "Unknown ease name 'Bouncy'");
    }
}
