/*
 * Drives the Crowd through a real NavMesh at a fixed 60 ticks a second and checks where agents end
 * up and what they pass through on the way. Most tests share one fixture: a square ground with a
 * wall across its middle, one mesh and one empty crowd. A test adds agents, sets destinations,
 * ticks the crowd and reads agents back by id. Tests that care about the journey look at positions
 * after each tick, since a final position cannot show a walk through a wall or another agent.
 */
#include "engine/navigation/Crowd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/navigation/NavTestGround.h"

namespace engine {
namespace {

using navtest::Ground;
// One tick. Loop counts written as 60 * n therefore mean n simulated seconds.
constexpr float kDt = 1.0f / 60.0f;

// Leaves y out, so the height at which the mesh puts an agent does not count as distance from a
// goal given at y 0.
float FlatDistance(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

class CrowdTest : public ::testing::Test {
protected:
    // The ground spans -10 to 10 and the wall x -7 to 7, z -0.5 to 0.5, which leaves a gap 3 wide
    // at each end. A failed ASSERT here keeps the test body from running on an unbuilt mesh.
    void SetUp() override {
        // A wall across the middle with gaps at both ends.
        ASSERT_TRUE(mesh.Build(Ground(20, {{{0, 0.5f, 0}, {14, 1, 1}}}), {}).Ok());
    }
    void Run(int ticks) {
        for (int i = 0; i < ticks; ++i) crowd.Update(kDt);
    }
    // The name shows up in the crowd's log messages and one test below matches it. Members are
    // destroyed in reverse order, so the crowd goes before the mesh its agents were added with.
    NavMesh mesh{"test ground"};
    Crowd crowd;
};

TEST_F(CrowdTest, WalksAroundAnObstacleToItsDestination) {
    CrowdAgentId id = crowd.AddAgent(mesh, {0, 0, -5}, {});
    ASSERT_TRUE(crowd.SetDestination(id, {0, 0, 5}));
    bool crossedWall = false;
    for (int i = 0; i < 60 * 15; ++i) {
        crowd.Update(kDt);
        // The forbidden zone is the wall's half extents, 7 by 0.5, grown by 0.3 instead of the
        // full radius of 0.5. A center may thus cut 0.2 into its clearance at a corner before the
        // test fails.
        Vector3 p = crowd.Get(id)->position;
        // Never through the wall, and its body (radius 0.5) never deep into it.
        if (std::abs(p.x) < 7.0f + 0.3f && std::abs(p.z) < 0.5f + 0.3f) crossedWall = true;
    }
    const CrowdAgent& a = *crowd.Get(id);
    EXPECT_FALSE(crossedWall);
    EXPECT_LT(FlatDistance(a.position, {0, 0, 5}), 0.05f);
    EXPECT_LT(a.remainingDistance, 0.05f);
    EXPECT_LT(a.velocity.Magnitude(), 0.05f);
}

TEST_F(CrowdTest, AgentsCrossingKeepApart) {
    CrowdAgentParams params;
    params.radius = 0.5f;
    CrowdAgentId a = crowd.AddAgent(mesh, {-6, 0, 5}, params);
    // The extra 0.05 in z keeps a and b from meeting on exactly one line.
    CrowdAgentId b = crowd.AddAgent(mesh, {6, 0, 5.05f}, params);
    CrowdAgentId c = crowd.AddAgent(mesh, {0, 0, 9}, params);  // crossing their line at right angles
    ASSERT_TRUE(crowd.SetDestination(a, {6, 0, 5}));
    ASSERT_TRUE(crowd.SetDestination(b, {-6, 0, 5}));
    ASSERT_TRUE(crowd.SetDestination(c, {0, 0, 1.5f}));
    float closest = 1e9f;
    for (int i = 0; i < 60 * 8; ++i) {
        crowd.Update(kDt);
        Vector3 pa = crowd.Get(a)->position, pb = crowd.Get(b)->position, pc = crowd.Get(c)->position;
        closest = std::min({closest, FlatDistance(pa, pb), FlatDistance(pa, pc), FlatDistance(pb, pc)});
    }
    // Two bodies of radius 0.5 touch at 1.0 between centers, so 0.9 allows a brief overlap of a
    // tenth of that.
    EXPECT_GE(closest, 0.9f * (params.radius * 2));
    EXPECT_LT(FlatDistance(crowd.Get(a)->position, {6, 0, 5}), 0.3f);
    EXPECT_LT(FlatDistance(crowd.Get(b)->position, {-6, 0, 5}), 0.3f);
}

// Two files meeting head on along the wall, the wall side of each pressed by the other: they pass
// without a jam (nobody stands still long) and without walking through one another.
TEST_F(CrowdTest, FilesMeetingHeadOnAlongAWallPassWithoutAJam) {
    std::vector<CrowdAgentId> ids;
    std::vector<Vector3> goals;
    for (int k = 0; k < 3; ++k) {
        // Rows start at z 1.0, 2.1 and 3.2, and the opposing file at 1.3, 2.4 and 3.5, so each
        // lane is blocked by someone coming the other way. The row at 1.0 stands exactly one
        // radius from the wall's face at 0.5.
        const float z = 1.0f + 1.1f * static_cast<float>(k);
        ids.push_back(crowd.AddAgent(mesh, {-6, 0, z}, {}));
        goals.push_back({6, 0, z});
        ids.push_back(crowd.AddAgent(mesh, {6, 0, z + 0.3f}, {}));
        goals.push_back({-6, 0, z + 0.3f});
    }
    for (std::size_t i = 0; i < ids.size(); ++i) ASSERT_TRUE(crowd.SetDestination(ids[i], goals[i]));
    std::vector<Vector3> last(ids.size());
    std::vector<int> still(ids.size(), 0);
    int longestStill = 0;
    float closest = 1e9f;
    for (int tick = 0; tick < 60 * 10; ++tick) {
        crowd.Update(kDt);
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const CrowdAgent& a = *crowd.Get(ids[i]);
            const bool walking = a.remainingDistance > 0.2f;
            // Counts consecutive ticks slower than 0.01 units a second and falls back to 0 once
            // the agent moves or is within 0.2 of its goal. The first tick is left out because
            // `last` holds no earlier position yet.
            still[i] =
                walking && tick > 0 && FlatDistance(a.position, last[i]) < 0.01f * kDt ? still[i] + 1 : 0;
            longestStill = std::max(longestStill, still[i]);
            last[i] = a.position;
            // Stopping at j < i measures each pair once. Update has already moved everyone for
            // this tick, so both positions belong to the same moment.
            for (std::size_t j = 0; j < i; ++j)
                closest = std::min(closest, FlatDistance(a.position, crowd.Get(ids[j])->position));
        }
    }
    // 30 ticks are half a second, and since the counter resets, this bounds one unbroken
    // standstill, not the sum of short ones.
    EXPECT_LT(longestStill, 30) << "ticks an agent on its way stood still";
    EXPECT_GE(closest, 0.8f);
    for (std::size_t i = 0; i < ids.size(); ++i)
        EXPECT_LT(FlatDistance(crowd.Get(ids[i])->position, goals[i]), 0.3f) << "agent " << i;
}

TEST_F(CrowdTest, StoppedAgentStaysAndResumesWhenReleased) {
    CrowdAgentId id = crowd.AddAgent(mesh, {-5, 0, 5}, {});
    // Read back from the crowd instead of using the requested point, because placement may adjust
    // it and the check below is for exact equality.
    const Vector3 start = crowd.Get(id)->position;
    crowd.SetStopped(id, true);
    ASSERT_TRUE(crowd.SetDestination(id, {5, 0, 5}));
    Run(120);
    EXPECT_EQ(crowd.Get(id)->position, start);
    EXPECT_EQ(crowd.Get(id)->velocity, Vector3::Zero());
    // The path is planned even while stopped: nearly the whole 10 units are reported as remaining.
    // Releasing the agent then needs no second SetDestination.
    EXPECT_GT(crowd.Get(id)->remainingDistance, 9.5f);
    crowd.SetStopped(id, false);
    Run(60 * 5);
    EXPECT_LT(FlatDistance(crowd.Get(id)->position, {5, 0, 5}), 0.05f);
}

TEST_F(CrowdTest, AgentsPlacedOffTheMeshSnapOrSayTheyCouldNot) {
    LogCapture log;
    CrowdAgentId near = crowd.AddAgent(mesh, {10.5f, 0, 3}, {});  // just past the ground's edge
    ASSERT_TRUE(crowd.Get(near)->onMesh);
    EXPECT_LE(crowd.Get(near)->position.x, 10.0f);
    EXPECT_NEAR(crowd.Get(near)->position.z, 3, 1e-3);

    CrowdAgentId far = crowd.AddAgent(mesh, {60, 0, 3}, {});
    // An agent that finds no ground still gets a usable id. It refuses destinations until a Warp
    // lands it on the mesh, as the calls below walk through.
    ASSERT_FALSE(far.IsNull());
    EXPECT_FALSE(crowd.Get(far)->onMesh);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "not near test ground"));
    EXPECT_FALSE(crowd.SetDestination(far, {0, 0, 5}));
    EXPECT_FALSE(crowd.Warp(far, {70, 0, 0}));
    EXPECT_TRUE(crowd.Warp(far, {3, 0, 3}));
    EXPECT_TRUE(crowd.SetDestination(far, {3, 0, 6}));
    Run(120);
    EXPECT_LT(FlatDistance(crowd.Get(far)->position, {3, 0, 6}), 0.05f);
}

TEST_F(CrowdTest, DestinationsOffTheMeshGoToTheNearestReachablePoint) {
    CrowdAgentId id = crowd.AddAgent(mesh, {0, 0, -5}, {});
    // Inside the wall, nearer its south face: the agent stops at that face, the radius away.
    ASSERT_TRUE(crowd.SetDestination(id, {0, 0, -0.2f}));
    Run(60 * 3);
    const Vector3 p = crowd.Get(id)->position;
    EXPECT_NEAR(p.x, 0, 0.05f);
    // The south face lies at z -0.5; less the radius of 0.5 that gives -1.0.
    EXPECT_NEAR(p.z, -1.0f, 0.1f);
    // Beyond the ground's edge.
    ASSERT_TRUE(crowd.SetDestination(id, {0, 0, -14}));
    Run(60 * 5);
    // Same sum at the border: the edge at -10 plus the radius gives -9.5.
    EXPECT_NEAR(crowd.Get(id)->position.z, -9.5f, 0.3f);
}

TEST(CrowdIslands, UnreachableDestinationEndsAsCloseAsItCan) {
    // Two grounds with a gap: the far one is not reachable.
    NavMeshGeometry g;
    // The planes cover x -10 to -2 and 2 to 10. Walkable ground on the near one ends a radius
    // before its edge, hence the expected x of -2.5. SetDestination still succeeds; partialPath is
    // what tells the caller the goal is out of reach.
    g.AddPlane({-6, 0, 0}, {8, 0, 8}, Quaternion::Identity());
    g.AddPlane({6, 0, 0}, {8, 0, 8}, Quaternion::Identity());
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(g, {}).Ok());
    Crowd crowd;
    CrowdAgentId id = crowd.AddAgent(mesh, {-6, 0, 0}, {});
    ASSERT_TRUE(crowd.SetDestination(id, {6, 0, 0}));
    for (int i = 0; i < 60 * 5; ++i) crowd.Update(kDt);
    EXPECT_TRUE(crowd.Get(id)->partialPath);
    EXPECT_NEAR(crowd.Get(id)->position.x, -2.5f, 0.3f);
}

TEST_F(CrowdTest, NonFiniteInputIsRejectedWithoutPoisoningTheCrowd) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    LogCapture log;
    EXPECT_TRUE(crowd.AddAgent(mesh, {nan, 0, 0}, {}).IsNull());
    CrowdAgentParams badParams;
    badParams.speed = inf;
    EXPECT_TRUE(crowd.AddAgent(mesh, {0, 0, 5}, badParams).IsNull());

    CrowdAgentId id = crowd.AddAgent(mesh, {-5, 0, 5}, {});
    // Placed one unit from the first agent, so that a bad value kept by one could reach the other
    // through avoidance.
    CrowdAgentId other = crowd.AddAgent(mesh, {-4, 0, 5}, {});
    ASSERT_TRUE(crowd.SetDestination(id, {5, 0, 5}));
    ASSERT_TRUE(crowd.SetDestination(other, {5, 0, 6}));
    // The bad calls below hit agents already under way. The last check shows that the refused
    // destinations left the earlier one in force.
    Run(10);
    EXPECT_FALSE(crowd.SetDestination(id, {inf, 0, 5}));
    EXPECT_FALSE(crowd.SetDestination(id, {0, nan, 5}));
    EXPECT_FALSE(crowd.Warp(id, {nan, nan, nan}));
    EXPECT_FALSE(crowd.SetParams(id, badParams));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "is not finite"));
    Run(60 * 5);
    for (CrowdAgentId a : {id, other}) {
        EXPECT_TRUE(crowd.Get(a)->position.IsFinite());
        EXPECT_TRUE(crowd.Get(a)->velocity.IsFinite());
    }
    EXPECT_LT(FlatDistance(crowd.Get(id)->position, {5, 0, 5}), 0.1f);
}

TEST_F(CrowdTest, RebuildResnapsAgentsAndKeepsTheirDestinations) {
    CrowdAgentId id = crowd.AddAgent(mesh, {-5, 0, -5}, {});
    ASSERT_TRUE(crowd.SetDestination(id, {5, 0, -5}));
    Run(30);
    // A new obstacle right on the agent's line.
    ASSERT_TRUE(mesh.Build(Ground(20, {{{0, 0.5f, 0}, {14, 1, 1}}, {{2, 0.5f, -5}, {1, 1, 4}}}), {}).Ok());
    // The new block covers x 1.5 to 2.5 and z -7 to -3. SetDestination is not called again, so the
    // agent must replan by itself after the same mesh object is rebuilt.
    bool hitNewObstacle = false;
    for (int i = 0; i < 60 * 8; ++i) {
        crowd.Update(kDt);
        Vector3 p = crowd.Get(id)->position;
        if (std::abs(p.x - 2) < 0.5f + 0.2f && std::abs(p.z + 5) < 2 + 0.2f) hitNewObstacle = true;
    }
    EXPECT_FALSE(hitNewObstacle);
    EXPECT_LT(FlatDistance(crowd.Get(id)->position, {5, 0, -5}), 0.05f);
}

TEST_F(CrowdTest, APlacementIsSampledAgainOnceTheMeshChanged) {
    // Agents added at one spot get the same placement; after a rebuild blocks the spot, the new
    // mesh's placement, not the one remembered from the old mesh.
    const Vector3 spot{2, 0, -5};
    const auto placed = [&] {
        const CrowdAgentId id = crowd.AddAgent(mesh, spot, {});
        // Copied by value, since the agent is removed before the caller looks at it.
        const CrowdAgent a = *crowd.Get(id);
        crowd.RemoveAgent(id);
        return a;
    };
    const CrowdAgent before = placed();
    ASSERT_TRUE(before.onMesh);
    EXPECT_EQ(placed().position, before.position);
    ASSERT_TRUE(mesh.Build(Ground(20, {{{0, 0.5f, 0}, {14, 1, 1}}, {{2, 0.5f, -5}, {1, 1, 4}}}), {}).Ok());
    Vector3 expected = spot;
    // Asks the rebuilt mesh directly, with the crowd's own extents, so the expected placement is
    // not a number worked out by hand.
    const bool onMesh = mesh.SamplePosition(spot, crowd.Settings().placementExtents, &expected);
    ASSERT_NE(expected, before.position) << "the rebuild must move the spot's placement";
    const CrowdAgent after = placed();
    EXPECT_EQ(after.onMesh, onMesh);
    EXPECT_EQ(after.position, expected);
}

TEST_F(CrowdTest, SameInputsGiveTheSamePositions) {
    auto run = [&](Crowd& c) {
        std::vector<CrowdAgentId> ids;
        for (int i = 0; i < 24; ++i) {
            CrowdAgentParams p;
            p.avoidancePriority = i % 3 * 10;
            // Starts lie south of the wall and goals north of it, so the agents crowd together on
            // the way. Agent 5, for one, goes from (-4.5, -5) to (8, 4) with priority 20.
            ids.push_back(c.AddAgent(mesh, {-8.0f + i * 0.7f, 0, -6.0f + (i % 4)}, p));
            c.SetDestination(ids.back(), {8.0f - (i % 5) * 1.5f, 0, 6.0f - (i % 3)});
        }
        for (int t = 0; t < 400; ++t) c.Update(kDt);
        std::vector<Vector3> out;
        for (CrowdAgentId id : ids) out.push_back(c.Get(id)->position);
        return out;
    };
    Crowd first, second;
    const auto a = run(first), b = run(second);
    ASSERT_EQ(a.size(), b.size());
    // Exact comparison on purpose: a tolerance would hide a dependence on memory layout or
    // iteration order.
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << i;

    // Room made ahead (none, less than the crowd grows to, more than a block of slots) changes
    // which memory the agents use, never where they walk.
    for (int reserved : {0, 8, 300}) {
        SCOPED_TRACE(reserved);
        CrowdSettings settings;
        settings.reservedAgents = reserved;
        Crowd other(settings);
        const auto c = run(other);
        ASSERT_EQ(c.size(), a.size());
        for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(c[i], a[i]) << i;
    }
}

}  // namespace
}  // namespace engine
