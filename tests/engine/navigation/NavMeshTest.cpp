#include "engine/navigation/NavMesh.h"

#include <gtest/gtest.h>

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
