// Tweens of nodes and objects, run through the frame loop of a Runtime.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"
#include "engine/tween/TweenManager.h"
#include "tests/support/MathExpect.h"

using namespace engine;
using testsupport::ExpectNear;

namespace {

// Stands in for a canvas group or an image: an object with a float and a colour property.
struct Panel : Component {
    // The opaque, white start values are what the fades below count down from. The getter and
    // setter pairs exist because Property and Fade take member function pointers.
    float alpha = 1;
    Color color = Color::White();
    float Alpha() const { return alpha; }
    void SetAlpha(float a) { alpha = a; }
    Color GetColor() const { return color; }
    void SetColor(const Color& c) { color = c; }
};

// Runs tweens through whole runtime frames instead of stepping a manager directly. The runtime
// must stay the first member: the scene and node references are made from it, and members
// initialise in declaration order.
class TweenTargetTest : public ::testing::Test {
protected:
    Runtime rt;
    Scene& scene = rt.Scenes().CreateScene("Tweens");
    Node& node = scene.CreateNode("Node");
    static constexpr float kFrame = 1.0f / 64;  // exact in binary, so frame sums hit the ends exactly

    // Sixteen frames are 0.25 s and 64 are one second, which is how the tests count time.
    void Frames(int n) { rt.Run(n, kFrame); }
};

// Turns the forward vector and measures its angle in the x-z plane, in degrees from -180 to 180. A
// full turn therefore reads as 0, and a half turn may come out with either sign.
float AngleAboutUp(Quaternion q) {
    Vector3 f = q * Vector3::Forward();
    return std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
}

}  // namespace

TEST_F(TweenTargetTest, NodeTransformsMoveInTheTweensPhase) {
    Node& other = scene.CreateNode("Other");
    node.SetLocalPosition({1, 2, 3});
    Tweens().Move(node, {5, 2, 3}, 0.5f).SetEase(Ease::Linear);
    Tweens().LocalMoveY(other, 4, 0.5f).SetEase(Ease::Linear);
    Tweens().Scale(other, 3, 0.5f).SetEase(Ease::Linear);
    // All four tweens last 0.5 s, so after 16 frames each is at its midpoint: x goes 1 to 5 and
    // reads 3, the scale goes 1 to 3 and reads 2, the angle reads 45.
    Tweens().Rotate(node, Vector3{0, 90, 0}, 0.5f).SetEase(Ease::Linear);
    Frames(16);                                               // 0.25 s
    other.SetLocalPosition({7, other.LocalPosition().y, 0});  // MoveY leaves x and z alone
    ExpectNear(node.Position(), {3, 2, 3});
    ExpectNear(other.LocalScale(), {2, 2, 2});
    EXPECT_NEAR(AngleAboutUp(node.Rotation()), 45, 1e-3f);
    Frames(16);
    ExpectNear(node.Position(), {5, 2, 3});
    ExpectNear(other.LocalPosition(), {7, 4, 0});
    EXPECT_NEAR(AngleAboutUp(node.Rotation()), 90, 1e-3f);
    EXPECT_EQ(Tweens().ActiveCount(), 0u);
}

TEST_F(TweenTargetTest, BeyondThreeSixtyTurnsAllTheWay) {
    // 0 and 360 degrees are the same orientation, so the end alone would not show a turn. The
    // check after 32 of 64 frames does, since the node must then face backwards.
    Tween t =
        Tweens().LocalRotate(node, Vector3{0, 360, 0}, 1, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Frames(32);
    EXPECT_NEAR(std::abs(AngleAboutUp(node.LocalRotation())), 180, 1e-2f);
    Frames(32);
    EXPECT_NEAR(AngleAboutUp(node.LocalRotation()), 0, 1e-2f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTargetTest, UnscaledTweensKeepMovingAtTimeScaleZero) {
    Panel& panel = node.AddComponent<Panel>();
    Tween scaled =
        Tweens().Property(panel, &Panel::Alpha, &Panel::SetAlpha, 0.0f, 0.5f).SetEase(Ease::Linear);
    float real = 0;
    Tweens()
        .To([&] { return real; }, [&](float x) { real = x; }, 1, 0.5f)
        .SetEase(Ease::Linear)
        .SetUpdate(true);
    // At scale zero the 16 frames give the scaled tween no time at all, while the unscaled one
    // gets its 0.25 s of real time.
    Time::SetTimeScale(0);
    Frames(16);
    EXPECT_FLOAT_EQ(panel.alpha, 1);
    EXPECT_FLOAT_EQ(real, 0.5f);
    Time::SetTimeScale(1);
    // The scaled tween now plays its first 0.25 s and stands at 0.5; the unscaled one has had 0.5
    // s and is done.
    Frames(16);
    EXPECT_FLOAT_EQ(panel.alpha, 0.5f);
    EXPECT_FLOAT_EQ(real, 1);
    EXPECT_TRUE(scaled.IsActive());
}

TEST_F(TweenTargetTest, ColourFadesTouchOnlyAlpha) {
    Panel& panel = node.AddComponent<Panel>();
    panel.color = {1, 0.5f, 0.25f, 1};
    Tweens().Fade(panel, &Panel::GetColor, &Panel::SetColor, 0, 0.5f).SetEase(Ease::Linear);
    Frames(16);
    panel.color.r = 0.1f;  // someone else tints it meanwhile
    Frames(16);
    // The tint set halfway survives, so the fade must take the current colour each time and
    // replace only its alpha, not write back a colour remembered from the start.
    EXPECT_EQ(panel.color, (Color{0.1f, 0.5f, 0.25f, 0}));
    // Tweens all four channels from what the fade left. Halfway, green has gone from 0.5 to 0.25
    // and alpha from 0 to 0.5, as black is opaque.
    Tweens().Property(panel, &Panel::GetColor, &Panel::SetColor, Color::Black(), 0.5f).SetEase(Ease::Linear);
    Frames(16);
    EXPECT_NEAR(panel.color.g, 0.25f, 1e-6f);
    EXPECT_NEAR(panel.color.a, 0.5f, 1e-6f);
}

TEST_F(TweenTargetTest, ADestroyedTargetEndsItsTweensWithoutCallbacks) {
    Node& doomed = scene.CreateNode("Doomed");
    Panel& panel = node.AddComponent<Panel>();
    int callbacks = 0;
    // Both callbacks count into one number that must stay 0: the death of a target is neither a
    // completion nor a kill that gets reported.
    Tween move =
        Tweens().Move(doomed, {1, 0, 0}, 1).OnComplete([&] { ++callbacks; }).OnKill([&] { ++callbacks; });
    Tween fade =
        Tweens().Property(panel, &Panel::Alpha, &Panel::SetAlpha, 0.0f, 1).OnKill([&] { ++callbacks; });
    // Inside a sequence a dead target only drops its own tween; the sequence plays on.
    Node& survivor = scene.CreateNode("Survivor");
    Sequence s = Tweens().CreateSequence();
    bool sequenceDone = false;
    // Two of the three children move the doomed node. The joined survivor tween has to reach its
    // end, and the dropped scale still must not keep the sequence from completing.
    s.Append(Tweens().LocalMove(doomed, {0, 1, 0}, 0.25f))
        .Join(Tweens().LocalMove(survivor, {0, 2, 0}, 0.25f))
        .Append(Tweens().Scale(doomed, 2, 0.25f))
        .OnComplete([&] { sequenceDone = true; });
    // With SetTarget the sequence itself belongs to the node, so it ends with it, unlike the one
    // above, which merely contains tweens of that node.
    Sequence tied = Tweens().CreateSequence();
    tied.AppendInterval(1).SetTarget(doomed).OnKill([&] { ++callbacks; });
    Frames(8);
    DestroyImmediate(doomed);
    Destroy(panel);  // at the end of this frame
    Frames(1);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(tied.IsActive());
    EXPECT_TRUE(fade.IsActive());  // the component is still there during its last frame
    // That makes 49 frames, about 0.77 s. The 1 s tweens could not have run out by themselves, so
    // fade is gone because its component is, while the 0.5 s sequence has had time to finish.
    Frames(40);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_EQ(callbacks, 0);
    EXPECT_TRUE(sequenceDone);
    ExpectNear(survivor.LocalPosition(), {0, 2, 0});
}

TEST_F(TweenTargetTest, KillTweensOfStopsOnlyThatTargetsTweens) {
    Node& other = scene.CreateNode("Other");
    int kills = 0;
    Tweens().LocalMove(node, {1, 0, 0}, 1).OnKill([&] { ++kills; });
    Tweens().Scale(node, 2, 1).OnKill([&] { ++kills; });
    Tween keep = Tweens().LocalMove(other, {1, 0, 0}, 1);
    Frames(8);
    EXPECT_TRUE(Tweens().IsTweening(node.Id()));
    // Passing true completes the tweens before killing them. They are only 0.125 s into 1 s here,
    // so the end values checked below can come from nothing else. The result counts the tweens
    // hit.
    EXPECT_EQ(Tweens().KillTweensOf(node, true), 2);
    EXPECT_EQ(kills, 2);
    ExpectNear(node.LocalPosition(), {1, 0, 0});  // completed first
    ExpectNear(node.LocalScale(), {2, 2, 2});
    EXPECT_FALSE(Tweens().IsTweening(node.Id()));
    EXPECT_TRUE(keep.IsActive());
    EXPECT_EQ(Tweens().KillTweensOf(node), 0);
}

TEST_F(TweenTargetTest, PunchSwingsOutAndSettlesAtRest) {
    node.SetLocalPosition({1, 1, 1});
    const Vector3 punch{0.2f, 0.2f, 0.2f};
    Tween t = Tweens().PunchPosition(node, punch, 1, 10, 0).SetEase(Ease::Linear);
    float most = 0;
    // Checks each of the 64 frames of the 1 s punch. A dot product of zero or more means the
    // offset points along the punch, not against it.
    for (int i = 0; i < 64; ++i) {
        Frames(1);
        Vector3 offset = node.LocalPosition() - Vector3{1, 1, 1};
        most = std::max(most, offset.Magnitude());
        EXPECT_GE(Vector3::Dot(offset, punch), -1e-6f) << "elasticity 0 never swings behind rest";
    }
    EXPECT_GT(most, 0.9f * punch.Magnitude());  // frames fall just beside the peak
    EXPECT_LE(most, punch.Magnitude() + 1e-6f);
    ExpectNear(node.LocalPosition(), {1, 1, 1}, 1e-6f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTargetTest, ShakeIsBoundedRepeatableAndEndsAtRest) {
    // Plays one whole shake and returns its path. Seed and position are set before the tween is
    // made, so that two runs with one seed begin in the same state and can be compared exactly.
    auto run = [&](std::uint64_t seed) {
        Tweens().SetShakeSeed(seed);
        node.SetLocalPosition({0, 0, 0});
        Tweens().ShakePosition(node, 0.5f, Vector3{10, 10, 10}, 20, 90).SetEase(Ease::Linear);
        std::vector<Vector3> path;
        for (int i = 0; i < 32; ++i) {
            Frames(1);
            Vector3 p = node.LocalPosition();
            // The strength of 10 limits each axis separately; the length of the offset may be
            // greater.
            EXPECT_LE(std::max({std::abs(p.x), std::abs(p.y), std::abs(p.z)}), 10.0f + 1e-4f);
            path.push_back(p);
        }
        ExpectNear(node.LocalPosition(), {0, 0, 0}, 1e-6f);
        return path;
    };
    std::vector<Vector3> first = run(7);
    std::vector<Vector3> again = run(7);
    std::vector<Vector3> other = run(8);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
    EXPECT_GT(first[3].Magnitude(), 1.0f);  // it really moves
}

TEST_F(TweenTargetTest, ShakeRotationTurnsAroundTheStartRotation) {
    node.SetLocalRotation(Quaternion::Euler(0, 30, 0));
    // Shakes about y only, by up to 20 degrees around the 30 the node starts with, and must come
    // back to 30 rather than to 0.
    Tweens().ShakeRotation(node, 0.25f, Vector3{0, 20, 0}, 10, 0);
    Frames(4);
    EXPECT_GT(Quaternion::Angle(node.LocalRotation(), Quaternion::Euler(0, 30, 0)), 1.0f);
    Frames(16);
    EXPECT_NEAR(AngleAboutUp(node.LocalRotation()), 30, 1e-3f);
}

TEST_F(TweenTargetTest, ARealTimeTweenOfTheTimeScaleReachesZero) {
    // The tween has to run on unscaled time. On scaled time it would slow itself down as the scale
    // it drives falls, and would not reach zero in its 0.25 s.
    Tween t = Tweens().To(&Time::TimeScale, &Time::SetTimeScale, 0.0f, 0.25f).SetUpdate(UpdateType::Unscaled);
    Frames(8);
    EXPECT_GT(Time::TimeScale(), 0);
    EXPECT_LT(Time::TimeScale(), 1);
    Frames(8);
    EXPECT_EQ(Time::TimeScale(), 0);
    EXPECT_FALSE(t.IsActive());
}
