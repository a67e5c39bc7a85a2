#include "engine/navigation/NavMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "tests/engine/navigation/NavTestGround.h"

namespace engine {
namespace {

using navtest::Ground;

TEST(NavMesh, BuildsGroundAndCarvesObstaclesWithAgentClearance) {
    NavMesh mesh("units");
    NavMeshBuildSettings settings;
    settings.agentRadius = 0.5f;
    NavMeshBuildResult r = mesh.Build(Ground(20, {{{0, 0.5f, 0}, {4, 1, 4}}}), settings);
    ASSERT_TRUE(r.Ok()) << r.message;
    EXPECT_GT(mesh.PolygonCount(), 0);
    EXPECT_EQ(mesh.Version(), 1u);

    Vector3 p;
    ASSERT_TRUE(mesh.SamplePosition({5, 0, 5}, {0.1f, 1, 0.1f}, &p));
    EXPECT_NEAR(p.x, 5, 1e-3);
    EXPECT_NEAR(p.z, 5, 1e-3);
    // The middle of the obstacle has no ground; its nearest ground keeps the agent's radius off it.
    EXPECT_FALSE(mesh.SamplePosition({0, 0, 0}, {0.5f, 1, 0.5f}, &p));
    ASSERT_TRUE(mesh.SamplePosition({0, 0, 0.5f}, {5, 1, 5}, &p));
    EXPECT_GE(std::max(std::abs(p.x), std::abs(p.z)), 2.0f + 0.5f - 0.15f);
}

// Distance in x/z from p to a box of half extents `half` turned by `yaw` degrees about its center.
float DistanceToBox(Vector3 p, Vector3 center, Vector3 half, float yaw) {
    const Vector3 local = Quaternion::Euler(0, -yaw, 0) * (p - center);
    const float dx = std::max(std::abs(local.x) - half.x, 0.0f);
    const float dz = std::max(std::abs(local.z) - half.z, 0.0f);
    return std::hypot(dx, dz);
}

TEST(NavMesh, CornersOfObstaclesAndHolesKeepTheAgentRadiusAway) {
    // A turned block east, and a square hole in the ground west (four planes frame it).
    const Vector3 block{5, 0.5f, 0}, blockHalf{1.5f, 0.5f, 1.5f};
    const float blockYaw = 30;
    const Vector3 hole{-5, 0, 0}, holeHalf{2, 0, 2};
    NavMeshGeometry g;
    g.AddPlane({0, 0, 7}, {20, 0, 6}, Quaternion::Identity());     // z 4..10
    g.AddPlane({0, 0, -7}, {20, 0, 6}, Quaternion::Identity());    // z -10..-4
    g.AddPlane({-8.5f, 0, 0}, {3, 0, 8}, Quaternion::Identity());  // x -10..-7
    g.AddPlane({3.5f, 0, 0}, {13, 0, 8}, Quaternion::Identity());  // x -3..10
    g.AddObstacleBox(block, blockHalf * 2, Quaternion::Euler(0, blockYaw, 0));
    NavMeshBuildSettings settings;
    settings.agentRadius = 0.5f;
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(g, settings).Ok());
    float nearestBlock = 1e9f, nearestHole = 1e9f;
    for (int k = 0; k < 360; ++k) {
        const float a = static_cast<float>(k) * 3.14159265f / 180.0f;
        const Vector3 dir{std::cos(a), 0, std::sin(a)};
        Vector3 p;
        // From just outside each shape's corners, the nearest walkable point.
        if (mesh.SamplePosition(block + dir * 2.3f, {2, 1, 2}, &p))
            nearestBlock = std::min(nearestBlock, DistanceToBox(p, block, blockHalf, blockYaw));
        if (mesh.SamplePosition(hole + dir * 3.0f, {2, 1, 2}, &p))
            nearestHole = std::min(nearestHole, DistanceToBox(p, hole, holeHalf, 0));
    }
    // Voxels and contour simplification cut a turned corner a little (a cell as coarse as the
    // radius cuts it by two thirds), and a ledge loses about a cell more than the radius (a
    // coarse cell gives away a body's width of ground).
    EXPECT_GE(nearestBlock, 0.6f * settings.agentRadius);
    EXPECT_GE(nearestHole, settings.agentRadius);
    EXPECT_LE(nearestHole, settings.agentRadius + 0.3f);
}

TEST(NavMesh, BadInputFailsClearlyAndKeepsTheOldMesh) {
    NavMesh mesh("enemies");
    ASSERT_TRUE(mesh.Build(Ground(10), {}).Ok());
    const float nan = std::numeric_limits<float>::quiet_NaN();

    NavMeshGeometry empty;
    NavMeshGeometry flat;  // zero-area triangles only
    flat.AddTriangle({0, 0, 0}, {1, 0, 0}, {2, 0, 0});
    NavMeshGeometry notFinite;
    notFinite.AddTriangle({0, 0, 0}, {nan, 0, 0}, {0, 0, 1});
    NavMeshGeometry tiny;  // smaller than the agent: nothing walkable is left
    tiny.AddPlane({0, 0, 0}, {0.6f, 0, 0.6f}, Quaternion::Identity());
    NavMeshBuildSettings badSettings;
    badSettings.agentHeight = -1;

    struct Case {
        const char* name;
        const NavMeshGeometry* geometry;
        NavMeshBuildSettings settings;
        NavMeshBuildStatus status;
    };
    const Case cases[] = {
        {"empty", &empty, {}, NavMeshBuildStatus::EmptyGeometry},
        {"zero area", &flat, {}, NavMeshBuildStatus::DegenerateGeometry},
        {"NaN vertex", &notFinite, {}, NavMeshBuildStatus::DegenerateGeometry},
        {"too small for the agent", &tiny, {}, NavMeshBuildStatus::NoWalkableArea},
        {"negative height", &empty, badSettings, NavMeshBuildStatus::InvalidSettings},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        NavMeshBuildResult r = mesh.Build(*c.geometry, c.settings);
        EXPECT_EQ(r.status, c.status);
        EXPECT_FALSE(r.message.empty());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "enemies: navigation mesh build failed: " + r.message));
        EXPECT_EQ(mesh.Version(), 1u);
        EXPECT_TRUE(mesh.SamplePosition({4, 0, 4}, {0.1f, 1, 0.1f}, nullptr));
    }
}

TEST(NavMesh, RebuildPicksUpChangedGeometry) {
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(Ground(20), {}).Ok());
    EXPECT_TRUE(mesh.SamplePosition({3, 0, 3}, {0.1f, 1, 0.1f}, nullptr));
    ASSERT_TRUE(mesh.Build(Ground(20, {{{3, 0.5f, 3}, {2, 1, 2}}}), {}).Ok());
    EXPECT_EQ(mesh.Version(), 2u);
    EXPECT_FALSE(mesh.SamplePosition({3, 0, 3}, {0.1f, 1, 0.1f}, nullptr));
}

}  // namespace
}  // namespace engine
