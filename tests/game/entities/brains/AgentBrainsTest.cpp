/*
 * Sets the real brains among hand-placed units, enemies and Shelters and reads their decisions
 * from the fake attacker's counters and target and from the state of the NavMeshAgent. Initialize
 * gives an agent its brain, so several tests first place the agents and step until the detectors
 * have filled, then initialize and step again. The fake attacker never finishes an attack by
 * itself, so a test calls StopAttack where a blow or shot would have ended.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/gameplay/entities/brains/EnemyBrain.h"
#include "game/gameplay/entities/brains/UnitMovableBrain.h"
#include "game/gameplay/entities/brains/UnitNonMovableBrain.h"
#include "tests/game/entities/brains/BrainField.h"
#include "tests/support/MathExpect.h"

using namespace braintest;
using entitytest::FakeAttacker;

namespace {

using AgentBrainsTest = BrainField;

TEST_F(AgentBrainsTest, EachKindAndSideGetsItsBrain) {
    // Made first so that MakeEnemy can hand it to the enemies in the table.
    MakeShelter({0, 0, 40}, 100);
    struct Case {
        AgentType type;
        bool enemy;
        bool (*isExpected)(AgentBrain*);
    };
    // The lambdas capture nothing, which lets them convert to the plain function pointers that
    // Case holds.
    auto movable = [](AgentBrain* b) { return dynamic_cast<UnitMovableBrain*>(b) != nullptr; };
    auto archer = [](AgentBrain* b) { return dynamic_cast<UnitNonMovableBrain*>(b) != nullptr; };
    auto enemyMelee = [](AgentBrain* b) { return dynamic_cast<EnemyMeleeBrain*>(b) != nullptr; };
    auto enemyArcher = [](AgentBrain* b) { return dynamic_cast<EnemyArcherBrain*>(b) != nullptr; };
    const Case cases[] = {
        {AgentType::MeleeA, false, movable},     {AgentType::MeleeB, false, movable},
        {AgentType::Spear, false, movable},      {AgentType::BerserkA, false, movable},
        {AgentType::ArcherA, false, archer},     {AgentType::ArcherB, false, archer},
        {AgentType::MeleeA, true, enemyMelee},   {AgentType::MeleeB, true, enemyMelee},
        {AgentType::ArcherA, true, enemyArcher}, {AgentType::ArcherB, true, enemyArcher},
    };
    // Ten agents stand 4 apart, from x = -20 to 16, so their bodies of radius 0.5 do not touch.
    float x = -20;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.type)) + (c.enemy ? " enemy" : " unit"));
        Agent* agent = nullptr;
        if (c.enemy) {
            Enemy& e = MakeEnemy("Enemy", {x, 0, 0});
            e.Initialize(c.type, balance);
            agent = &e;
        } else {
            Unit& u = MakeUnit("Unit", {x, 0, 0});
            u.Initialize(c.type, balance);
            agent = &u;
        }
        EXPECT_TRUE(c.isExpected(agent->Brain()));
        // The cast gives null for the other brains, so only the movable ones have their range
        // checked.
        if (auto* m = dynamic_cast<UnitMovableBrain*>(agent->Brain())) {
            EXPECT_EQ(m->AttackRange(), 3.0f);
        }
        x += 4;
    }
}

TEST_F(AgentBrainsTest, AMeleeUnitStrikesWithinThreeUnitsAndWalksUpToATargetFurtherOff) {
    struct Case {
        float distance;
        bool strikes;
    };
    // The two distances bracket the reach of 3, which is inclusive. Both lie within the default
    // sight of 5, so the target is seen either way and only the reach decides between a strike and
    // a walk.
    for (const Case c : {Case{3.0f, true}, Case{3.01f, false}}) {
        SCOPED_TRACE(c.distance);
        Unit& unit = MakeUnit("Unit", {0, 0, 0});
        Frame();  // settle on the ground
        // Read after settling, and the enemy is placed relative to it: the rows differ by a
        // hundredth, which a small shift of the unit would swallow.
        const engine::Vector3 at = unit.Position();
        Enemy& enemy = MakeStandingEnemy("Enemy", at + engine::Vector3{c.distance, 0, 0});
        Frame();
        unit.Initialize(AgentType::MeleeA, balance);
        Frame();
        EXPECT_EQ(AttackerOf(unit).attacks, c.strikes ? 1 : 0);
        EXPECT_EQ(AttackerOf(unit).Target(), c.strikes ? static_cast<IDamageable*>(&enemy) : nullptr);
        EXPECT_EQ(NavOf(unit).IsStopped(), c.strikes);
        if (!c.strikes) {
            EXPECT_LT(FlatDistance(NavOf(unit).Destination(), enemy.Position()), 0.3f);
        }
        // Clears both agents, or the enemy of the first round would still be in reach during the
        // second.
        engine::DestroyImmediate(unit.GetNode());
        engine::DestroyImmediate(enemy.GetNode());
    }
}

TEST_F(AgentBrainsTest, AmongEquallyNearTargetsTheEarliestToEnterIsAttacked) {
    struct Case {
        const char* name;
        engine::Vector3 earlyAt, lateAt;
        bool lateWins;
    };
    // The mirrored rows show that a tie is not settled by side. In the third, 1.99 against 2 is
    // enough for the later arrival to win, so order counts only when distances are equal.
    const Case cases[] = {
        {"early on the right", {2, 0, 0}, {-2, 0, 0}, false},
        {"early on the left", {-2, 0, 0}, {2, 0, 0}, false},
        {"late but nearer", {2, 0, 0}, {0, 0, -1.99f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Unit& unit = MakeUnit("Unit", {0, 0, 0});
        Enemy& early = MakeStandingEnemy("Early", c.earlyAt);
        Enemy& late = MakeStandingEnemy("Late", {30, 0, 30});  // out of sight at first
        Frame();
        // Brought in only after Early has been listed, which fixes the arrival order whatever the
        // distances are.
        late.GetNode().SetPosition(c.lateAt);
        Frame();
        // Fatal on purpose, since the next line indexes the list. Together the two lines confirm
        // the premise of the case before the brain exists.
        ASSERT_EQ(unit.Detector()->Targets().size(), 2u);
        ASSERT_EQ(unit.Detector()->Targets()[0].Get(), static_cast<IDamageable*>(&early));
        // The unit stands at the origin on the ground: measure from where it is.
        early.GetNode().SetPosition(unit.Position() + (c.earlyAt - engine::Vector3{}));
        late.GetNode().SetPosition(unit.Position() + c.lateAt);
        // Left until both targets stand at their final distances, so the brain's first choice is
        // the one being tested.
        unit.Initialize(AgentType::MeleeA, balance);
        Frame();
        IDamageable* expected = c.lateWins ? static_cast<IDamageable*>(&late) : &early;
        EXPECT_EQ(AttackerOf(unit).Target(), expected);
        for (Agent* a : {static_cast<Agent*>(&unit), static_cast<Agent*>(&early), static_cast<Agent*>(&late)})
            engine::DestroyImmediate(a->GetNode());
    }
}

TEST_F(AgentBrainsTest, AMeleeUnitWithNothingInSightStandsStill) {
    Unit& unit = MakeUnit("Unit", {0, 0, 0}, 4);
    // The passer's path runs along z = 5. Its body of radius 0.5 comes no nearer than 4.5, which
    // stays outside a sight of 4.
    Enemy& passer = MakeEnemy("Passer", {-10, 0, 5});  // walks by just outside the unit's sight
    passer.Movement()->Move({10, 0, 5});
    unit.Initialize(AgentType::MeleeB, balance);
    const engine::Vector3 start = unit.Position();
    Seconds(2);
    EXPECT_TRUE(unit.Detector()->Targets().empty());
    EXPECT_TRUE(NavOf(unit).IsStopped());
    EXPECT_LT(FlatDistance(unit.Position(), start), 0.01f);
    EXPECT_EQ(AttackerOf(unit).attacks, 0);
}

TEST_F(AgentBrainsTest, AnArcherShootsTheNearestTargetOnlyWhenItsBowIsFreeAndNeverWalks) {
    Unit& archer = MakeUnit("Archer", {0, 0, 0}, 9);
    Enemy& far = MakeStandingEnemy("Far", {8, 0, 0});
    Enemy& near = MakeStandingEnemy("Near", {0, 0, 6});
    archer.Initialize(AgentType::ArcherA, balance);
    Frame();
    EXPECT_EQ(AttackerOf(archer).Target(), static_cast<IDamageable*>(&near));
    EXPECT_TRUE(NavOf(archer).IsStopped());
    // Both enemies stay in sight and alive during these frames, so only the open attack holds back
    // a second shot.
    Frame(5);
    EXPECT_EQ(AttackerOf(archer).attacks, 1);  // still busy with its shot
    // Killed before the bow is freed, so the next choice has to pass over the nearest body and
    // fall on Far, 8 away and within the sight of 9.
    near.TakeDamage(1000);
    AttackerOf(archer).StopAttack();  // the shot's clip has ended
    Frame();
    EXPECT_EQ(AttackerOf(archer).Target(), static_cast<IDamageable*>(&far));
    EXPECT_LT(FlatDistance(archer.Position(), {0, 0, 0}), 0.01f);
}

TEST_F(AgentBrainsTest, AnEnemyWalksToTheNearestPointOfTheShelterFront) {
    MakeShelter({0, 0, 20}, 100);
    // Centred on x = 0 with width 6, the front runs from x = -3 to 3. An enemy at x = 12 is
    // therefore sent to its end at x = 3, z = 17.
    EnemyDestination& destination = MakeDestination({0, 0, 17}, 6);
    int reached = 0;
    destination.OnReached.Subscribe([&] { ++reached; });
    // MeleeB enemies fight as the melee enemies do; a short reach keeps the Shelter out of it.
    Enemy& enemy = MakeEnemy("Enemy", {12, 0, 0}, 0.5f);
    enemy.Initialize(AgentType::MeleeB, balance);
    const engine::Vector3 end = destination.GetClosestPoint(enemy.Position());
    // The height is taken from the result itself, so only x and z are really checked.
    testsupport::ExpectNear(end, {3, end.y, 17}, 1e-3f);
    // The way is about 19.2 long, 9 across and 17 forward, and the enemy must cover it in this
    // time.
    Seconds(8);
    EXPECT_LT(FlatDistance(enemy.Position(), {3, 0, 17}), 0.6f);
    // At least once, since the event may come again while the enemy stands at the front.
    EXPECT_GE(reached, 1);
    EXPECT_EQ(AttackerOf(enemy).attacks, 0);
}

TEST_F(AgentBrainsTest, AnEnemyStrikesTheNearerOfAUnitAndTheShelterThenTheShelterOnceTheUnitDies) {
    Shelter& shelter = MakeShelter({0, 0, 20}, 100);
    MakeDestination({0, 0, 18}, 6);
    Unit& unit = MakeUnit("Unit", {0, 0, 12});
    unit.DisableCollision();
    // From z = 14 the unit is 2 away and the Shelter 6, with its surface at 5, so a sight of 6
    // takes in both.
    Enemy& enemy = MakeEnemy("Enemy", {0, 0, 14}, 6);
    Seconds(0.6f);  // an enemy grows to its full size, and its reach with it, as it appears
    // Both must be listed before the brain is made, or the first choice would not be between the
    // two.
    ASSERT_EQ(enemy.Detector()->Targets().size(), 2u);
    enemy.Initialize(AgentType::ArcherA, balance);
    Frame();
    EXPECT_EQ(AttackerOf(enemy).Target(), static_cast<IDamageable*>(&unit));
    EXPECT_TRUE(NavOf(enemy).IsStopped());

    // The attacker does not let go when its target dies, so the test must also stop the attack
    // before the brain can choose again.
    unit.TakeDamage(1000);
    AttackerOf(enemy).StopAttack();  // the blow has landed
    Frame();
    EXPECT_EQ(AttackerOf(enemy).Target(), static_cast<IDamageable*>(&shelter));

    // Once nothing is left in reach it walks on to the Shelter's front.
    shelter.GetNode().SetPosition({0, 0, 40});
    AttackerOf(enemy).StopAttack();
    // Leaves time for the detector to drop the Shelter and for the brain to act on the empty list.
    Frame(2);
    EXPECT_TRUE(enemy.Detector()->Targets().empty());
    EXPECT_FALSE(NavOf(enemy).IsStopped());
    // One strike at the unit and one at the Shelter; walking on adds none.
    EXPECT_EQ(AttackerOf(enemy).attacks, 2);
}

TEST_F(AgentBrainsTest, ADeinitialisedBrainNeverTakesUpTheAttackAgain) {
    MakeShelter({0, 0, 40}, 100);
    Unit& unit = MakeUnit("Unit", {0, 0, 0});
    Enemy& enemy = MakeEnemy("Enemy", {2, 0, 0});
    unit.Initialize(AgentType::MeleeA, balance);
    enemy.Initialize(AgentType::MeleeA, balance);
    Frame(2);
    // Without an attack under way on both sides, the checks after Stop would pass without proving
    // anything.
    ASSERT_TRUE(AttackerOf(unit).IsAttacking());
    ASSERT_TRUE(AttackerOf(enemy).IsAttacking());

    // The level ends: every agent is stopped, with its target still in reach.
    for (Agent* a : {static_cast<Agent*>(&enemy), static_cast<Agent*>(&unit)}) {
        // The enemy is stopped first and stays alive, so the unit still has a target in reach when
        // its own turn comes.
        a->Stop();
        EXPECT_FALSE(AttackerOf(*a).IsAttacking());
        EXPECT_FALSE(NavOf(*a).Enabled());
        // Even an owner that goes on ticking its brain gets nothing more out of it.
        const int attacks = AttackerOf(*a).attacks;
        // Ticks the brain directly, past whatever the stopped owner would do, so the refusal has
        // to come from the brain itself.
        for (int i = 0; i < 5; ++i) a->Brain()->Tick();
        EXPECT_EQ(AttackerOf(*a).attacks, attacks);
        EXPECT_FALSE(AttackerOf(*a).IsAttacking());
    }
    // Runs the ordinary steps as well, with both agents stopped and still 2 apart, to show that no
    // other path restarts an attack.
    Seconds(1);
    EXPECT_FALSE(AttackerOf(unit).IsAttacking());
    EXPECT_FALSE(AttackerOf(enemy).IsAttacking());
}

}  // namespace
