/*
 * Tests the navigation components inside a running engine: surfaces gather sources from the scene
 * and build meshes, agents join the surface of their kind, and the runtime's ticks carry agent
 * positions over to their nodes. The fixture builds a level with two surfaces over the same
 * ground, differing in agent kind and radius. Tests change components or nodes, run ticks and then
 * compare node, agent and service. The last test gets its components from JSON content instead.
 */
#include <gtest/gtest.h>

#include <vector>

#include <cmath>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationComponents.h"
#include "engine/navigation/NavigationService.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Scene.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

float FlatDistance(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// A level: 20 x 20 ground, a wall across the middle (gaps at both ends), one surface per kind.
class NavComponentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scene& scene = rt.Scenes().CreateScene("Level");
        level = &scene.CreateNode("Level");
        units = &level->CreateChild("Units").AddComponent<NavMeshSurface>();
        enemies = &level->CreateChild("Enemies").AddComponent<NavMeshSurface>();
        // Kind and radius have to be set before BuildNavMesh below, as the radius decides how much
        // ground the mesh keeps clear of the wall.
        enemies->_agentTypeId = 1;
        enemies->_agentRadius = 0.8f;
        // Ground and Wall are siblings of the surface nodes, not their children, so both surfaces
        // collect from the whole scene.
        for (NavMeshSurface* s : {units, enemies}) s->_collectObjects = NavCollectSources::Scene;
        auto& ground = level->CreateChild("Ground").AddComponent<NavMeshSource>();
        ground._size = {20, 0, 20};
        wall = &level->CreateChild("Wall").AddComponent<NavMeshSource>();
        wall->_shape = NavSourceShape::Box;
        wall->_role = NavSourceRole::Obstacle;
        wall->_size = {14, 1, 1};
        wall->GetNode().SetPosition({0, 0.5f, 0});
        ASSERT_TRUE(units->BuildNavMesh().Ok());
        ASSERT_TRUE(enemies->BuildNavMesh().Ok());
    }
    // The node gets its position before the component is added, so the agent joins where the test
    // wants it. AddComponent leaves the kind at its default, which is why the agent has to leave
    // and join again once the kind is set.
    NavMeshAgent& MakeAgent(Vector3 at, int kind = 0) {
        Node& n = rt.Scenes().GetSceneAt(0).CreateNode("Agent");
        n.SetPosition(at);
        auto& agent = n.AddComponent<NavMeshAgent>();
        agent._agentTypeId = kind;
        agent.OnDisable();  // re-join with the kind just set
        agent.OnEnable();
        return agent;
    }
    Runtime rt;
    Node* level = nullptr;
    NavMeshSurface* units = nullptr;
    NavMeshSurface* enemies = nullptr;
    NavMeshSource* wall = nullptr;
};

TEST_F(NavComponentsTest, NodeFollowsItsAgentAroundTheWall) {
    NavMeshAgent& agent = MakeAgent({0, 0, -5});
    NavMeshAgent& enemy = MakeAgent({3, 0, -5}, 1);
    EXPECT_EQ(agent.Surface(), units);
    EXPECT_EQ(enemy.Surface(), enemies);
    ASSERT_TRUE(agent.SetDestination({0, 0, 5}));
    ASSERT_TRUE(enemy.SetDestination({3, 0, 5}));
    rt.Run(60);
    EXPECT_GT(agent.Velocity().Magnitude(), 1.0f);
    // Exact equality, because the node takes over the agent's position instead of following it
    // with a lag.
    EXPECT_EQ(agent.GetNode().Position(), agent.Position());
    rt.Run(60 * 14);
    EXPECT_LT(FlatDistance(agent.GetNode().Position(), {0, 0, 5}), 0.05f);
    EXPECT_LT(FlatDistance(enemy.GetNode().Position(), {3, 0, 5}), 0.05f);
    EXPECT_LT(agent.RemainingDistance(), 0.05f);
}

TEST_F(NavComponentsTest, AngularSpeedTurnsTheNodeAtItsRate) {
    NavMeshAgent& agent = MakeAgent({-5, 0, -5});
    agent.SetAngularSpeed(90);
    // At speed 1 the agent covers at most 1.5 of its 10 units during both runs, so it is still
    // walking when its heading is checked.
    agent.SetSpeed(1);
    ASSERT_TRUE(agent.SetDestination({5, 0, -5}));  // along +x; the node starts facing +z
    rt.Run(30);                                     // half a second
    const Vector3 f = agent.GetNode().Forward();
    // With x first, atan2 gives 0 for +z and grows towards +x. At 90 degrees a second, half a
    // second makes 45; the tolerance of 3 is two ticks' worth of turning.
    const float turned = std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
    EXPECT_NEAR(turned, 45.0f, 3.0f);
    rt.Run(60);
    // Another second could add 90 degrees, but the turn must end at the walking direction and not
    // swing past it.
    EXPECT_NEAR(agent.GetNode().Forward().x, 1.0f, 1e-3f);
}

TEST_F(NavComponentsTest, StoppedOrDisabledAgentsStay) {
    NavMeshAgent& agent = MakeAgent({-5, 0, -5});
    const Vector3 start = agent.GetNode().Position();
    ASSERT_TRUE(agent.SetDestination({5, 0, -5}));
    agent.SetIsStopped(true);
    rt.Run(60);
    EXPECT_EQ(agent.GetNode().Position(), start);
    EXPECT_TRUE(agent.IsStopped());

    auto& crowd = rt.Service<NavigationService>().GetCrowd();
    const int before = crowd.Stats().agents;
    agent.SetEnabled(false);
    // No tick runs between the two lines: disabling takes the agent out of the crowd at once.
    EXPECT_EQ(crowd.Stats().agents, before - 1);
    EXPECT_EQ(agent.Velocity(), Vector3::Zero());
    {
        LogCapture log;
        EXPECT_FALSE(agent.SetDestination({5, 0, -5}));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "needs an enabled agent"));
    }
    // Back on, it rejoins where its node is and walks again.
    agent.SetEnabled(true);
    agent.SetIsStopped(false);
    ASSERT_TRUE(agent.SetDestination({5, 0, -5}));
    rt.Run(60 * 5);
    EXPECT_LT(FlatDistance(agent.GetNode().Position(), {5, 0, -5}), 0.05f);
}

TEST_F(NavComponentsTest, AgentsLeavingMidRunLeaveTheRestFollowingAndCanRejoin) {
    std::vector<NavMeshAgent*> agents;
    // Agents stand at x -6, -4, -2, 0, 2 and 4, so agent i keeps its own column and a mix-up of
    // nodes would show as a wrong x.
    for (int i = 0; i < 6; ++i) agents.push_back(&MakeAgent({-6.0f + 2.0f * static_cast<float>(i), 0, -5}));
    auto& nav = rt.Service<NavigationService>();
    EXPECT_EQ(nav.AgentCount(), 6u);
    agents[1]->SetEnabled(false);
    rt.DestroyImmediate(agents[3]->GetNode());
    agents[4]->SetEnabled(false);
    agents[4]->SetEnabled(true);
    // Six, less one disabled and one destroyed. Agent 4, switched off and on, must count once.
    EXPECT_EQ(nav.AgentCount(), 4u);
    // Index 1 is disabled, and agents[3] points to a destroyed component, so it must not be
    // touched again.
    const std::vector<int> walking{0, 2, 4, 5};
    // An ASSERT inside this lambda ends only the lambda; the test itself carries on after it.
    auto walkTo = [&](float z) {
        for (int i : walking)
            ASSERT_TRUE(agents[i]->SetDestination({-6.0f + 2.0f * static_cast<float>(i), 0, z}));
        rt.Run(60 * 3);
        for (int i : walking) {
            EXPECT_EQ(agents[i]->GetNode().Position(), agents[i]->Position()) << i;
            EXPECT_LT(FlatDistance(agents[i]->Position(), {-6.0f + 2.0f * static_cast<float>(i), 0, z}),
                      0.05f)
                << i;
        }
    };
    walkTo(-2);
    // Their surface going and coming back takes every listed agent along.
    units->SetEnabled(false);
    // Agents lose their surface with the disabling itself and get it back on enabling, without
    // being enabled again one by one.
    EXPECT_EQ(agents[0]->Surface(), nullptr);
    units->SetEnabled(true);
    for (int i : walking) EXPECT_EQ(agents[i]->Surface(), units) << i;
    EXPECT_EQ(agents[1]->Surface(), nullptr) << "still disabled";
    walkTo(-6);
}

TEST_F(NavComponentsTest, BadInputIsRefusedWithAClearError) {
    NavMeshAgent& agent = MakeAgent({-5, 0, -5});
    const float nan = std::nanf("");
    LogCapture log;
    EXPECT_FALSE(agent.SetDestination({nan, 0, 0}));
    EXPECT_FALSE(agent.Warp({0, INFINITY, 0}));
    agent.SetSpeed(nan);
    agent.SetRadius(0);
    // A refused setter keeps the old value, here the one the agent started with.
    EXPECT_FLOAT_EQ(agent.Speed(), 3.5f);
    EXPECT_FLOAT_EQ(agent.Radius(), 0.5f);
    // "Agent" is the node name given by MakeAgent; the messages are matched word for word.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Agent: destination (nan, 0, 0) is not finite; ignored"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Agent: navigation agent speed nan refused; keeping 3.5"));
    rt.Run(10);
    EXPECT_TRUE(agent.GetNode().Position().IsFinite());

    // A warp beyond any ground reports it could not place the agent.
    EXPECT_FALSE(agent.Warp({80, 0, 80}));
    // The failed warp still takes the agent off the mesh, but a later warp to good ground brings
    // it back.
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_TRUE(agent.Warp({4, 0, 4}));
    EXPECT_TRUE(agent.IsOnNavMesh());
}

TEST_F(NavComponentsTest, RebuildFollowsTheSourcesAndAFailedOneKeepsTheMesh) {
    NavMeshAgent& agent = MakeAgent({0, 0, -5});
    // The wall moves onto the agent's straight line to the goal in the other half.
    wall->GetNode().SetPosition({0, 0.5f, -2});
    // Being 30 wide on a ground of 20, the wall has no gaps left. Its south face is at z -2.5, so
    // the agent has to stop short of that.
    wall->_size = {30, 1, 1};  // across the whole ground now
    ASSERT_TRUE(units->BuildNavMesh().Ok());
    ASSERT_TRUE(agent.SetDestination({0, 0, 5}));
    rt.Run(60 * 6);
    EXPECT_LT(agent.GetNode().Position().z, -2.5f);  // no way through: as close as it gets
    EXPECT_NEAR(agent.GetNode().Position().x, 0, 0.1f);

    // Every source disabled: nothing to build from. The error names the surface; the mesh stays.
    for (const auto& child : level->Children())
        if (auto* s = child->GetComponent<NavMeshSource>()) s->SetEnabled(false);
    LogCapture log;
    NavMeshBuildResult r = units->BuildNavMesh();
    EXPECT_EQ(r.status, NavMeshBuildStatus::EmptyGeometry);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Units (agent kind 0): navigation mesh build failed: no ground triangles"));
    EXPECT_TRUE(agent.IsOnNavMesh());
    // A goal in the agent's own half proves that the kept mesh can still plan paths, not merely
    // that it exists.
    EXPECT_TRUE(agent.SetDestination({5, 0, -5}));
    rt.Run(60 * 4);
    EXPECT_LT(FlatDistance(agent.GetNode().Position(), {5, 0, -5}), 0.05f);
}

TEST(NavContent, ComponentsComeFromContentAndBadFieldsNameThePath) {
    // Must come before the load, which looks component types up by the names used in the JSON.
    RegisterNavigationComponents();
    Runtime rt;
    testsupport::TempDir dir;
    testsupport::WriteFile(dir.Path() / "level.json", R"({"name": "Level", "nodes": [
      {"name": "Level", "components": [{"type": "NavMeshSurface", "_agentTypeId": 1, "_buildOnStart": true}],
       "children": [
         {"name": "Ground", "components": [{"type": "NavMeshSource", "_shape": "Plane", "_size": [20, 0, 20]}]},
         {"name": "Rock", "position": [4, 0, 0],
          "components": [{"type": "NavMeshSource", "_shape": "Box", "_role": "Obstacle", "_size": [2, 2, 2]}]}]},
      {"name": "Enemy", "position": [-5, 0, 0],
       "components": [{"type": "NavMeshAgent", "_agentTypeId": 1, "_speed": 5, "_angularSpeed": 360}]}]})");
    testsupport::WriteFile(dir.Path() / "bad.json", R"({"name": "Bad", "nodes": [
      {"name": "Ground", "components": [{"type": "NavMeshSource", "_shape": "Sphere"}]}]})");
    rt.Scenes().SetBuildList({{"Level", dir / "level.json", nullptr}, {"Bad", dir / "bad.json", nullptr}});
    Scene& scene = rt.Scenes().LoadSceneImmediate(0);
    auto* agent = scene.FindRoot("Enemy")->GetComponent<NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_FALSE(agent->IsOnNavMesh());  // the surface builds when it starts
    rt.Run(1);
    EXPECT_FLOAT_EQ(agent->Speed(), 5);
    EXPECT_TRUE(agent->IsOnNavMesh());
    // The rock covers x 3 to 5 and z -1 to 1, right on the straight line from -5 to 8, so the
    // agent arrives only if the obstacle was read from content too. At speed 5, four seconds allow
    // 20 units for a walk of a little over 13.
    ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
    rt.Run(60 * 4);
    EXPECT_LT(FlatDistance(agent->GetNode().Position(), {8, 0, 0}), 0.05f);

    try {
        rt.Scenes().LoadSceneImmediate(1);
        // Reached only if the load did not throw. Another exception type is not caught here and
        // fails the test as well.
        ADD_FAILURE() << "a bad shape must fail the load";
    } catch (const ContentError& e) {
        // The path counts from zero: first node, its first component, then the field.
        EXPECT_NE(std::string(e.what()).find("/nodes/0/components/0/_shape"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace engine
