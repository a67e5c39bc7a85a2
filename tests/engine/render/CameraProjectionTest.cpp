#include <gtest/gtest.h>

#include <vector>

#include "engine/render/CameraProjection.h"

using namespace engine;

namespace {

struct Pose {
    const char* name;
    Vector3 position;
    Vector3 euler;
    float fov;
    Rect rect;
};

// The battlefield camera (high, looking down at the field), a level one, one turned sideways and
// rolled, and one drawing into a part of a landscape screen.
const Pose kPoses[] = {
    {"battlefield", {0, 30, -25}, {50, 0, 0}, 40, {0, 0, 1080, 1920}},
    {"level", {5, 1, 5}, {0, 0, 0}, 60, {0, 0, 1080, 1920}},
    {"turned and rolled", {-3, 4, 8}, {10, 250, 30}, 75, {0, 0, 1080, 1920}},
    {"viewport", {0, 2, -10}, {5, 10, 0}, 60, {100, 50, 800, 450}},
};

CameraProjection Make(const Pose& pose) {
    CameraProjection c;
    c.position = pose.position;
    c.rotation = Quaternion::Euler(pose.euler);
    c.fieldOfView = pose.fov;
    c.pixelRect = pose.rect;
    return c;
}

// Points spread in front of each camera: on the ground, above it, near the edges of the view.
std::vector<Vector3> PointsInFront(const CameraProjection& c) {
    std::vector<Vector3> points;
    const Vector3 fwd = c.rotation * Vector3::Forward(), right = c.rotation * Vector3::Right(),
                  up = c.rotation * Vector3::Up();
    for (float depth : {1.0f, 7.5f, 40.0f, 300.0f})
        for (float sx : {-0.5f, 0.0f, 0.3f})
            for (float sy : {-0.4f, 0.0f, 0.45f})
                points.push_back(c.position + fwd * depth + right * (sx * depth) + up * (sy * depth));
    return points;
}

}  // namespace

TEST(CameraProjection, WorldToScreenToRayHitsThePointForEveryPose) {
    for (const Pose& pose : kPoses) {
        SCOPED_TRACE(pose.name);
        const CameraProjection c = Make(pose);
        for (const Vector3& p : PointsInFront(c)) {
            const Vector3 s = c.WorldToScreenPoint(p);
            const float depth = Vector3::Dot(p - c.position, c.rotation * Vector3::Forward());
            EXPECT_NEAR(s.z, depth, 1e-3f * depth);
            const Ray ray = c.ScreenPointToRay({s.x, s.y});
            EXPECT_NEAR(ray.direction.Magnitude(), 1, 1e-5f);
            // The ray starts on the near plane and passes through the point.
            const Vector3 fromOrigin = p - ray.origin;
            const float along = Vector3::Dot(fromOrigin, ray.direction);
            EXPECT_GT(along, 0);
            const float miss = Vector3::Distance(ray.GetPoint(along), p);
            EXPECT_LT(miss, 2e-5f * Vector3::Distance(p, c.position) + 1e-4f)
                << p.x << " " << p.y << " " << p.z;
            EXPECT_NEAR(Vector3::Dot(ray.origin - c.position, c.rotation * Vector3::Forward()), c.nearClip,
                        1e-4f);
            // And back from the screen point with its depth.
            const Vector3 back = c.ScreenToWorldPoint(s);
            EXPECT_LT(Vector3::Distance(back, p), 2e-5f * Vector3::Distance(p, c.position) + 1e-4f);
        }
    }
}

TEST(CameraProjection, ScreenCornersAndCentreAndTheGlMatricesAgree) {
    CameraProjection c = Make(kPoses[0]);
    const Vector3 fwd = c.rotation * Vector3::Forward();
    const Vector3 centre = c.WorldToScreenPoint(c.position + fwd * 10);
    EXPECT_NEAR(centre.x, 540, 1e-2f);
    EXPECT_NEAR(centre.y, 960, 1e-2f);
    // Top-right corner of the view at depth d: d * tan(fov/2) up and aspect times that right.
    const float d = 10, t = std::tan(20 * 3.14159265f / 180);
    const Vector3 corner = c.position + fwd * d + c.rotation * Vector3{t * d * c.Aspect(), t * d, 0};
    const Vector3 s = c.WorldToScreenPoint(corner);
    EXPECT_NEAR(s.x, 1080, 1e-2f);
    EXPECT_NEAR(s.y, 1920, 1e-2f);
    // The matrices a GL backend draws with put every point at the same pixel.
    const Matrix4 clipFromWorld = c.ProjectionMatrix() * c.ViewMatrix();
    for (const Vector3& p : PointsInFront(c)) {
        const Vector3 ndc = clipFromWorld.MultiplyPoint(p);
        const Vector3 px = c.WorldToScreenPoint(p);
        EXPECT_NEAR((ndc.x * 0.5f + 0.5f) * 1080, px.x, 1e-2f);
        EXPECT_NEAR((ndc.y * 0.5f + 0.5f) * 1920, px.y, 1e-2f);
    }
    // The view matrix is the look-at of the same pose.
    const Matrix4 look = Matrix4::LookAt(c.position, c.position + fwd, c.rotation * Vector3::Up());
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(look.m[i], c.ViewMatrix().m[i], 1e-4f);
}

TEST(CameraProjection, PointsBehindTheCameraProjectLikeTheirMirrorInFrontWithNegativeDepth) {
    const CameraProjection c = Make(kPoses[2]);
    for (const Vector3 local : {Vector3{-4, 0.5f, -10}, Vector3{6, -2, -3}, Vector3{-1, -1, -0.5f}}) {
        const Vector3 behind = c.WorldToScreenPoint(c.position + c.rotation * local);
        const Vector3 mirror = c.WorldToScreenPoint(c.position - c.rotation * local);
        EXPECT_NEAR(behind.z, local.z, 1e-4f);
        EXPECT_NEAR(mirror.z, -local.z, 1e-4f);
        EXPECT_NEAR(behind.x, mirror.x, 1e-2f);
        EXPECT_NEAR(behind.y, mirror.y, 1e-2f);
    }
    // On the camera's own plane the result stays finite and far off screen.
    const Vector3 beside = c.WorldToScreenPoint(c.position + c.rotation * Vector3{1, 0, 0});
    EXPECT_TRUE(beside.IsFinite());
    EXPECT_GT(std::fabs(beside.x), 1e6f);
    EXPECT_NEAR(beside.z, 0, 1e-5f);
}

TEST(CameraProjection, BadLensValuesNeverProduceNaN) {
    CameraProjection c;
    c.rotation = Quaternion::Identity();
    for (float fov : {0.0f, -10.0f, 180.0f, 500.0f}) {
        c.fieldOfView = fov;
        c.pixelRect = {0, 0, 0, 0};
        EXPECT_TRUE(c.WorldToScreenPoint({1, 2, 3}).IsFinite()) << fov;
        const Ray r = c.ScreenPointToRay({10, 10});
        EXPECT_TRUE(r.origin.IsFinite() && r.direction.IsFinite()) << fov;
        c.nearClip = 0;
        c.farClip = -1;
        const Matrix4 p = c.ProjectionMatrix();
        for (float v : p.m) EXPECT_TRUE(std::isfinite(v)) << fov;
    }
}
