#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/animation/AnimationEvents.h"
#include "game/gameplay/defenders/Defender.h"
#include "game/gameplay/entities/Enemy.h"
#include "game/gameplay/entities/Unit.h"
#include "game/gameplay/entities/attackers/Attacker.h"
#include "game/gameplay/entities/brains/MortarBrain.h"
#include "game/gameplay/obstacles/Obstacle.h"
#include "game/gameplay/obstacles/StakesAttacker.h"
#include "tests/game/entities/factories/ContentField.h"

using namespace contenttest;

namespace {

// Notes the frames in which a clip of its node called OnAnimationHit.
class HitRecorder : public engine::Component, public engine::IAnimationEventReceiver {
public:
    void OnAnimationEvent(engine::NameHash name) override {
        if (name == engine::AnimationEvents::OnAnimationHit) frames.push_back(engine::Time::FrameCount());
    }
    std::vector<std::int64_t> frames;
};

class CombatScenarioTest : public ContentField {
protected:
    // An enemy of the real content that stays where it is put (its legs taken away).
    Enemy& StandingEnemy(engine::Vector3 at) {
        engine::Node& spawn = MakeNode("Spawn", at);
        Enemy& enemy = Enemies().Create(AgentType::MeleeA, spawn, Balance());
        enemy.DisableCollision();
        return enemy;
    }
    // Frames in which `enemy` lost health, and by how much.
    void Watch(Enemy& enemy, std::vector<std::int64_t>& frames, std::vector<int>& deltas) {
        enemy.Health()->AmountChanged.Subscribe([&frames, &deltas](Health&, int, int delta) {
            frames.push_back(engine::Time::FrameCount());
            deltas.push_back(delta);
        });
    }
    // Steps until `done` holds, at most `seconds`.
    template <class F>
    void RunUntil(F done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) Frame();
    }
};

TEST_F(CombatScenarioTest, AUnitWalksToTheNearestEnemyAndKillsItWithTheBlowsOfItsAttackClip) {
    BuildScopes();
    Enemy& near = StandingEnemy({0, 0, 6});
    Enemy& far = StandingEnemy({-6, 0, 3});
    std::vector<std::int64_t> nearFrames, farFrames;
    std::vector<int> nearDeltas, farDeltas;
    Watch(near, nearFrames, nearDeltas);
    Watch(far, farFrames, farDeltas);
    Seconds(0.6f);  // the enemies finish appearing

    Unit& unit = Units().Create(AgentType::MeleeB, {0, 0, 0}, Balance());
    auto& hits = unit._modelContainer->AddComponent<HitRecorder>();
    const engine::Vector3 start = unit.Position();
    RunUntil([&] { return near.IsDead(); }, 15);

    ASSERT_TRUE(near.IsDead());
    EXPECT_TRUE(farDeltas.empty());  // the farther enemy was left alone meanwhile
    // It walked up to strike, and every loss of health came with a hit event of its clip.
    EXPECT_GT(engine::Vector3::Distance(start, unit.Position()), 2.0f);
    EXPECT_EQ(nearFrames, hits.frames);
    const int damage = Balance().AgentSettingData().GetDamage(AgentType::MeleeB);
    for (std::size_t i = 0; i + 1 < nearDeltas.size(); ++i) EXPECT_EQ(nearDeltas[i], -damage);
    EXPECT_GE(nearDeltas.size(), 2u);

    // Then it turns to the other one.
    RunUntil([&] { return far.IsDead(); }, 15);
    EXPECT_TRUE(far.IsDead());
    EXPECT_FALSE(unit.IsDead());
}

TEST_F(CombatScenarioTest, AfterTheLevelEndsNoAgentStrikesAgainThoughTargetsAreInReach) {
    BuildScopes();
    Enemy& enemy = StandingEnemy({0, 0, 2.5f});
    Seconds(0.6f);
    Unit& unit = Units().Create(AgentType::MeleeA, {0, 0, 0}, Balance());
    RunUntil([&] { return enemy.Health()->Amount() < enemy.Health()->MaxAmount(); }, 5);
    ASSERT_LT(enemy.Health()->Amount(), enemy.Health()->MaxAmount());

    // The level's end stops every enemy, then every unit.
    for (Enemy* e : Enemy::List) e->Stop();
    for (Unit* u : Unit::List) u->Stop();
    const int enemyHealth = enemy.Health()->Amount(), unitHealth = unit.Health()->Amount();
    Seconds(4);
    EXPECT_EQ(enemy.Health()->Amount(), enemyHealth);
    EXPECT_EQ(unit.Health()->Amount(), unitHealth);
    EXPECT_FALSE(unit.Attacker()->IsAttacking());
    EXPECT_FALSE(enemy.Attacker()->IsAttacking());
}

}  // namespace

namespace {

TEST_F(CombatScenarioTest, TheMortarFiresOnlyWhenFacingItsTargetAndAtMostOncePerInterval) {
    BuildScopes();
    engine::Node& spawn = MakeNode("Spawn", {0, 0, -10});
    Enemy& enemy = Enemies().Create(AgentType::MeleeB, spawn, Balance());
    enemy.DisableCollision();  // stands behind the mortar
    Defenders::Defender& mortar = Defenders().Create(Defenders::DefenderType::Mortar, {0, 0, 0}, Balance());
    auto& brain = dynamic_cast<Defenders::MortarBrain&>(*mortar.Brain());
    const float interval =
        Balance().DefenderSettingsData().GetAttackInterval(Defenders::DefenderType::Mortar);

    std::vector<double> shots;
    float last = brain.LastAttackTime();
    for (int i = 0; i < 60 * 16 && !enemy.IsDead(); ++i) {
        Frame();
        if (brain.LastAttackTime() == last) continue;
        last = brain.LastAttackTime();
        shots.push_back(engine::Time::TimeSinceStart());
        // Facing the target within about 25.84 degrees at every shot.
        const engine::Vector3 forward = mortar.CachedTransform().Forward();
        const engine::Vector3 toTarget = (enemy.Position() - mortar.Position()).Normalized();
        EXPECT_GT(engine::Vector3::Dot(forward, toTarget), 0.9f);
    }
    ASSERT_GE(shots.size(), 2u);
    EXPECT_GE(shots[0], interval - 1e-4);  // the clock starts at 0, so the first wait is one interval
    for (std::size_t i = 1; i < shots.size(); ++i) EXPECT_GE(shots[i] - shots[i - 1], interval - 1e-4);
    EXPECT_TRUE(enemy.IsDead());  // the shells landed where it stands
}

TEST_F(CombatScenarioTest, AMortarFacingAwayHoldsFireUntilItHasTurned) {
    BuildScopes();
    Seconds(3);  // past one attack interval: the brain would fire at once if it faced the enemy
    engine::Node& spawn = MakeNode("Spawn", {0, 0, -10});
    Enemy& enemy = Enemies().Create(AgentType::MeleeB, spawn, Balance());
    enemy.DisableCollision();
    Defenders::Defender& mortar = Defenders().Create(Defenders::DefenderType::Mortar, {0, 0, 0}, Balance());
    auto& brain = dynamic_cast<Defenders::MortarBrain&>(*mortar.Brain());
    int framesBeforeShot = 0;
    while (brain.LastAttackTime() == 0 && framesBeforeShot < 600) {
        Frame();
        ++framesBeforeShot;
    }
    // The turret turns from facing away to within 25.84 degrees, at the balance's rotate speed,
    // before the first shell leaves.
    const float speed = Balance().DefenderSettingsData().GetRotateSpeed(Defenders::DefenderType::Mortar);
    EXPECT_NEAR(framesBeforeShot, (180.0f - 25.84f) / speed * 60.0f, 3.0f);
    EXPECT_TRUE(Defenders::MortarBrain::FacesTarget(mortar.Position(), mortar.CachedTransform().Forward(),
                                                    enemy.Position()));
}

TEST_F(CombatScenarioTest, AMortarTrackingAnEnemyOutOfRangeTurnsToANearerOneAndFires) {
    BuildScopes();
    Seconds(3);
    // The turret catches the far one first: inside its sight, outside the firing range.
    const auto& settings = Balance().DefenderSettingsData();
    const float range = settings.GetAttackRange(Defenders::DefenderType::Mortar);
    Enemy& far = StandingEnemy({0, 0, range + 1.0f});
    Defenders::Defender& mortar = Defenders().Create(Defenders::DefenderType::Mortar, {0, 0, 0}, Balance());
    Seconds(1);
    Enemy& near = StandingEnemy({0, 0, -(range - 4.0f)});
    auto& brain = dynamic_cast<Defenders::MortarBrain&>(*mortar.Brain());
    RunUntil([&] { return brain.LastAttackTime() != 0; }, 20);
    ASSERT_NE(brain.LastAttackTime(), 0.0f) << "the mortar fires";
    RunUntil([&] { return near.Health()->Amount() < near.Health()->MaxAmount(); }, 3);
    EXPECT_LT(near.Health()->Amount(), near.Health()->MaxAmount());
    EXPECT_EQ(far.Health()->Amount(), far.Health()->MaxAmount());
}

TEST_F(CombatScenarioTest, AnEnemyBreakingALineOfStakesIsHurtByTheOneItStrikes) {
    BuildScopes();
    // Stakes drawn in a line at the spacing of their own size; an enemy comes up to break them.
    std::vector<Obstacle*> line;
    for (int i = -2; i <= 2; ++i)
        line.push_back(
            &Obstacles().Create(ObstacleType::Stakes, {1.2f * static_cast<float>(i), 0, 0}, Balance()));
    Enemy& enemy = StandingEnemy({0, 0, 3.2f});
    std::vector<std::int64_t> frames;
    std::vector<int> deltas;
    Watch(enemy, frames, deltas);
    Seconds(4.5f);
    // The stakes pulse together: add up each frame's losses.
    std::map<std::int64_t, int> perPulse;
    for (std::size_t i = 0; i < frames.size(); ++i) perPulse[frames[i]] += deltas[i];
    ASSERT_GE(perPulse.size(), 3u) << "the spikes hurt the enemy breaking them";
    const int damage = line[2]->GetNode().GetComponent<StakesAttacker>()->_damage;
    for (const auto& [frame, lost] : perPulse)
        EXPECT_EQ(lost, -damage) << "one stake's damage, not the line's";
}

}  // namespace
