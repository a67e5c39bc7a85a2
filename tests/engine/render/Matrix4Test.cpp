/*
 * Checks the matrix maths against independent results: a transform against the same steps done
 * with a quaternion and vectors, inverses against the identity, and the view and projection
 * matrices against points whose images are known by hand. The two ExpectNear helpers compare each
 * component with a tolerance, since float results are rarely exact.
 */
#include <gtest/gtest.h>

#include "engine/core/Matrix4.h"

using namespace engine;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

void ExpectNear(const Matrix4& a, const Matrix4& b, float eps = 1e-4f) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], eps) << "element " << i;
}

}  // namespace

TEST(Matrix4, TrsMatchesTheNodeTransformAndInvertsBack) {
    const Vector3 position{3, -2, 7};
    const Quaternion rotation = Quaternion::Euler(20, 135, -40);
    const Vector3 scale{2, 0.5f, 3};
    const Matrix4 trs = Matrix4::TRS(position, rotation, scale);
    const Vector3 local{1, 2, -3};
    const Vector3 expected = position + rotation * Vector3::Scale(scale, local);
    ExpectNear(trs.MultiplyPoint3x4(local), expected);
    ExpectNear(trs.MultiplyPoint(local), expected);
    // A direction is rotated and scaled but not moved, so position is missing here.
    ExpectNear(trs.MultiplyVector(local), rotation * Vector3::Scale(scale, local));
    // The composition order is translate * rotate * scale.
    ExpectNear(trs, Matrix4::Translate(position) * Matrix4::Rotate(rotation) * Matrix4::Scale(scale));
    ExpectNear(trs * trs.Inverse(), Matrix4::Identity());
    ExpectNear(trs.Inverse().MultiplyPoint3x4(expected), local);
    EXPECT_NEAR(trs.Determinant(), 2 * 0.5f * 3, 1e-4f);
    // Transposing only moves elements, so the tolerance can be zero.
    ExpectNear(trs.Transposed().Transposed(), trs, 0);
}

TEST(Matrix4, SingularMatricesReportFailureInsteadOfGarbage) {
    Matrix4 out = Matrix4::Identity();
    EXPECT_FALSE(Matrix4::Scale({1, 0, 1}).TryInverse(out));
    // A failed inverse overwrites the output, which held the identity, with a default matrix.
    EXPECT_EQ(out, Matrix4());
    EXPECT_FALSE(Matrix4().TryInverse(out));
    // Small but well-conditioned still inverts.
    EXPECT_TRUE(Matrix4::Scale({1e-3f, 1e-3f, 1e-3f}).TryInverse(out));
    // The determinant is only 1e-9 here, so a plain limit on its size would wrongly refuse this
    // matrix.
    EXPECT_NEAR(out(0, 0), 1000, 1e-2f);
}

TEST(Matrix4, LookAtPutsTheTargetAheadAndTheWorldRightOnViewRight) {
    const Vector3 eye{0, 10, -10};
    const Vector3 target{0, 0, 0};
    const Matrix4 view = Matrix4::LookAt(eye, target);
    const float distance = Vector3::Distance(eye, target);
    ExpectNear(view.MultiplyPoint3x4(target), {0, 0, -distance});
    EXPECT_GT(view.MultiplyPoint3x4({1, 0, 0}).x, 0);  // +x is to the right when looking along +z
    EXPECT_GT(view.MultiplyPoint3x4({0, 1, 0}).y, 0);
    // Straight down along up: still a proper rotation.
    const Matrix4 down = Matrix4::LookAt({0, 5, 0}, {0, 0, 0});
    EXPECT_NEAR(std::fabs(down.Determinant()), 1, 1e-4f);
    // With eye and target equal there is no direction to look in, and the result is the identity.
    EXPECT_EQ(Matrix4::LookAt(eye, eye), Matrix4::Identity());
}

TEST(Matrix4, PerspectiveMapsTheClipPlanesToTheEdgesOfClipSpace) {
    const Matrix4 p = Matrix4::Perspective(90, 2, 1, 100);
    ExpectNear(p.MultiplyPoint({0, 0, -1}), {0, 0, -1});
    ExpectNear(p.MultiplyPoint({0, 0, -100}), {0, 0, 1});
    // At depth 1 with a 90 degree field of view, y = 1 is the top edge; x spans twice as far.
    ExpectNear(p.MultiplyPoint({2, 1, -1}), {1, 1, -1});
    // w receives the depth in front of the camera, which the perspective divide then uses.
    const Vector4 clip = p * Vector4{0, 0, -5, 1};
    EXPECT_FLOAT_EQ(clip.w, 5);
}
