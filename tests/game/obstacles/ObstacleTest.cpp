/*
 * Checks obstacles in play: stakes that hurt enemies on a timer, a fence that breaks, the
 * shelter's own way of taking damage, and the point of a destination segment nearest to a target.
 * Obstacles are assembled in code: components go onto an inactive node, their fields are wired,
 * the node is activated, and only then is the obstacle initialised from the balance. The tests
 * advance time with Seconds or Frame and compare health, detector contents and model transforms at
 * chosen moments, so the steps inside a test depend on the time already spent.
 */
#include <gtest/gtest.h>

#include "engine/platform/Haptics.h"
#include "game/gameplay/entities/UnitDetector.h"
#include "game/gameplay/obstacles/EnemyDestination.h"
#include "game/gameplay/obstacles/StakesAttacker.h"
#include "tests/game/entities/EntityFixture.h"
#include "tests/support/MathExpect.h"

using namespace entitytest;
using testsupport::ExpectNear;

namespace {

class ObstacleTest : public Battlefield {
protected:
    // An obstacle of `type` initialised from the balance, with a body collider and a model.
    Obstacle& MakeObstacle(ObstacleType type, engine::Vector3 at) {
        engine::Node& node = scene.CreateNode(std::string(ToString(type)));
        // Inactive until the health and model pointers are set, so the components are already
        // wired when the node is activated.
        node.SetActive(false);
        node.SetPosition(at);
        node.AddComponent<engine::SphereCollider>().SetRadius(0.5f);
        auto& health = node.AddComponent<Health>();
        health.Construct();
        auto& obstacle = node.AddComponent<Obstacle>();
        obstacle._health = &health;
        obstacle._modelContainer = &node.CreateChild("Model");
        node.SetActive(true);
        obstacle.Initialize(type, balance);
        return obstacle;
    }
    // Builds on a finished Stakes obstacle. MakeObstacle has left its node active, so the node is
    // switched off again while the attacker gets its detector, interval and damage.
    StakesAttacker& MakeStakes(engine::Vector3 at, float interval, int damage) {
        Obstacle& stakes = MakeObstacle(ObstacleType::Stakes, at);
        engine::Node& node = stakes.GetNode();
        node.SetActive(false);
        auto& attacker = node.AddComponent<StakesAttacker>();
        attacker._detector = &AddDetector<UnitDetector>(node, 1.0f);
        attacker._attackInterval = interval;
        attacker._damage = damage;
        node.SetActive(true);
        return attacker;
    }
};

}  // namespace

TEST_F(ObstacleTest, StakesHurtEveryLivingEnemyInsideOncePerIntervalFromOneIntervalAfterAppearing) {
    MakeShelter({0, 0, 40}, 100);
    StakesAttacker& stakes = MakeStakes({0, 0, 0}, 1.0f, 10);
    Enemy& walker = MakeEnemy("Walker", {8, 0, 0}, 1, 100);
    Enemy& weak = MakeEnemy("Weak", {-8, 0, 0}, 1, 15);
    Enemy& outside = MakeEnemy("Outside", {0, 0, 8}, 1, 100);
    Seconds(0.5f);
    // Entry at t = 0.5 tells the two possible clocks apart: counted from entry, the first pulse
    // would come at 1.5, but it has landed by 1.1, so the interval runs from the stakes'
    // appearance.
    walker.GetNode().SetPosition({0.5f, 0, 0});  // walks onto the stakes just before the first pulse
    weak.GetNode().SetPosition({-0.5f, 0, 0});
    Seconds(0.4f);
    EXPECT_EQ(walker.Health()->Amount(), 100);
    Seconds(0.2f);  // t = 1.1: the first pulse
    EXPECT_EQ(walker.Health()->Amount(), 90);
    EXPECT_EQ(weak.Health()->Amount(), 5);
    Seconds(1.0f);  // the second kills the weak one, which is dropped
    // At t = 2.1 the walker has gone 100, 90, 80. The weak one went 15, 5 and then 0, not -5, as
    // the later check of its amount shows.
    EXPECT_EQ(walker.Health()->Amount(), 80);
    EXPECT_TRUE(weak.IsDead());
    EXPECT_EQ(stakes.Damageables().size(), 1u);
    walker.GetNode().SetPosition({8, 0, 0});  // walks out
    Seconds(2.0f);
    EXPECT_EQ(walker.Health()->Amount(), 80);
    EXPECT_EQ(weak.Health()->Amount(), 0);
    EXPECT_EQ(outside.Health()->Amount(), 100);
    EXPECT_TRUE(stakes.Damageables().empty());
}

TEST_F(ObstacleTest, AnObstacleAt0HealthDiesOnceLeavesTheDetectorsAndShrinksAway) {
    MakeShelter({0, 0, 40}, 100);
    Obstacle& fence = MakeObstacle(ObstacleType::Fence, {0, 0, 0});
    EXPECT_EQ(fence.Health()->MaxAmount(), 30);
    // The model starts at half size and has grown to full size by the check 0.6 s later.
    ExpectNear(fence._modelContainer->LocalScale(), engine::Vector3::One() * 0.5f);
    Enemy& enemy = MakeEnemy("Enemy", {2, 0, 0});
    Seconds(0.6f);
    ExpectNear(fence._modelContainer->LocalScale(), engine::Vector3::One());
    ASSERT_EQ(enemy.Detector()->Targets().size(), 1u);

    // Two hits within the shake's 0.25 s: the second starts over from rest.
    engine::Node& model = *fence._modelContainer;
    fence.TakeDamage(10);
    Seconds(0.1f);
    EXPECT_GT(model.LocalPosition().Magnitude(), 0.01f);
    fence.TakeDamage(10);
    ExpectNear(model.LocalPosition(), engine::Vector3::Zero());
    Seconds(0.3f);
    ExpectNear(model.LocalPosition(), engine::Vector3::Zero());

    // Two hits of 10 have left 10 of the 30 health, so the first 15 kills and the second strikes
    // an obstacle that is already dead and must not raise Died again.
    fence.Died().Subscribe([this](IDamageable&) { ++died; });
    fence.TakeDamage(15);
    fence.TakeDamage(15);
    EXPECT_EQ(died, 1);
    EXPECT_TRUE(fence.IsDead());
    // No time passes between the killing hit and this check, so the detector must drop the fence
    // within the hit itself, not on a later frame or once the node is switched off.
    EXPECT_TRUE(enemy.Detector()->Targets().empty());
    Seconds(0.3f);
    EXPECT_FALSE(fence.GetNode().ActiveSelf());
    ExpectNear(model.LocalScale(), engine::Vector3::Zero());
}

TEST_F(ObstacleTest, TheShelterTakesItsStatAnnouncesItsDestructionOnceAndVibratesOnEveryHit) {
    Shelter& shelter = MakeShelter({0, 0, 0}, 100);
    shelter.Initialize(120);
    EXPECT_EQ(shelter.Health()->Amount(), 120);
    EXPECT_EQ(shelter.Health()->MaxAmount(), 120);
    shelter.Destroyed.Subscribe([this] { ++died; });
    shelter.Died().Subscribe([this](IDamageable&) { events.push_back("Died"); });
    engine::HapticsDevice::Instance().ClearRecord();
    // The subscriptions made above stay in force through this second Initialize. With 1 health the
    // first hit destroys the shelter and the other two land at zero: they still vibrate but raise
    // nothing more. Unlike the fence, a shelter without health neither raises Died nor reports
    // itself dead.
    shelter.Initialize(1);
    for (int hit = 0; hit < 3; ++hit) {
        shelter.TakeDamage(1);
        Frame();  // one pulse per frame at most
    }
    EXPECT_EQ(died, 1);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(shelter.IsDead());
    EXPECT_EQ(engine::HapticsDevice::Instance().Played().size(), 3u);
}

TEST_F(ObstacleTest, TheDestinationGivesThePointOfItsSegmentNearestTheTarget) {
    engine::Node& node = scene.CreateNode("Destination");
    node.SetPosition({10, 0, 5});
    auto& destination = node.AddComponent<EnemyDestination>();
    // A width of 4 reaches 2 to each side of the centre: x from 8 to 12 when unturned, z from 3 to
    // 7 when turned by 90 degrees. Targets beyond an end are clamped to it, so z = -20 gives 3.
    destination._width = 4;
    struct Case {
        float yaw;
        engine::Vector3 target, expected;
    };
    const Case cases[] = {
        {0, {10, 0, -20}, {10, 0, 5}},  // straight in front: the centre
        {0, {100, 0, 0}, {12, 0, 5}},   // far to one side: that end
        {0, {9, 3, 5}, {9, 0, 5}},      // on the line within the half width: the projection
        {90, {100, 0, 5}, {10, 0, 5}},  // turned: its segment runs along z now
        {90, {10, 0, -20}, {10, 0, 3}},
    };
    for (const Case& c : cases) {
        node.SetRotation(engine::Quaternion::Euler(0, c.yaw, 0));
        ExpectNear(destination.GetClosestPoint(c.target), c.expected);
    }
}
