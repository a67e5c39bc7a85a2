/*
 * Checks an agent's life from Initialize through fighting to death or Stop, for units and enemies
 * on a small battlefield. The tests place agents, initialise them from a shared balance and step
 * time by frames or seconds. They then read the counters kept by each agent's brain and attacker,
 * together with detectors, health and the Unit and Enemy lists. Enemies need a Shelter before
 * Initialize, so most tests make one first.
 */
#include <gtest/gtest.h>

#include "engine/core/Errors.h"
#include "tests/game/entities/EntityFixture.h"
#include "tests/support/MathExpect.h"

using namespace entitytest;
using testsupport::ExpectNear;

namespace {
using AgentTest = Battlefield;
}

TEST_F(AgentTest, DeathStopsTheAgentLeavesEveryDetectorAndDeactivatesButKeepsTheRegistryEntry) {
    // The Shelter stands 40 away, so the fight stays between these three. The enemy sits midway
    // between the units, 3 from each, which gives it two targets and each unit one.
    MakeShelter({0, 0, 40}, 100);
    Unit& left = MakeUnit("Left", {-3, 0, 0});
    Unit& right = MakeUnit("Right", {3, 0, 0});
    Enemy& enemy = MakeEnemy("Enemy", {0, 0, 0});
    left.Initialize(AgentType::MeleeA, balance);
    right.Initialize(AgentType::MeleeA, balance);
    enemy.Initialize(AgentType::MeleeA, balance);
    Frame(2);
    ASSERT_EQ(left.Detector()->Targets().size(), 1u);
    ASSERT_EQ(right.Detector()->Targets().size(), 1u);
    ASSERT_EQ(enemy.Detector()->Targets().size(), 2u);
    EXPECT_EQ(AttackerOf(enemy).attacks, 1);

    enemy.Died().Subscribe([&](IDamageable& d) {
        // Both sides are compared as IDamageable pointers, because a base subobject may have a
        // different address from the whole Enemy.
        EXPECT_EQ(&d, static_cast<IDamageable*>(&enemy));
        EXPECT_TRUE(enemy.IsDead());  // already true for the listeners
        EXPECT_FALSE(AttackerOf(enemy).IsAttacking());
        ++died;
    });
    // One enemy leaves two detectors, so this shared counter must end at 2.
    for (Unit* u : {&left, &right}) u->Detector()->TargetRemoved.Subscribe([&](IDamageable&) { ++removed; });
    // Far above the health the balance gives (50 plus the type's number), so one blow kills.
    enemy.TakeDamage(1000);
    enemy.TakeDamage(5);  // at zero: nothing more is announced
    EXPECT_EQ(died, 1);
    EXPECT_EQ(removed, 2);
    EXPECT_TRUE(left.Detector()->Targets().empty());
    EXPECT_TRUE(right.Detector()->Targets().empty());
    EXPECT_FALSE(AttackerOf(enemy).IsAttacking());
    EXPECT_EQ(BrainOf(enemy).deinits, 1);

    // The death clip (0.5 s) ends, then the body sinks for a second and the object goes inactive.
    Seconds(1.0f);
    // Clip and sinking take 0.5 + 1 = 1.5 s: at 1.0 s the body is still going down, at 1.7 s it is
    // gone.
    EXPECT_TRUE(enemy.GetNode().ActiveSelf());
    Seconds(0.7f);
    EXPECT_FALSE(enemy.GetNode().ActiveSelf());
    EXPECT_NEAR(enemy._modelContainer->LocalPosition().y, -1.5f, 1e-4f);
    // Going inactive does not unregister the enemy; its entry stays until the node is destroyed
    // below.
    EXPECT_EQ(std::count(Enemy::List.begin(), Enemy::List.end(), &enemy), 1);
    const int ticks = BrainOf(enemy).ticks;
    Frame(3);
    EXPECT_EQ(BrainOf(enemy).ticks, ticks);  // a dead agent's brain is not ticked

    // The list is checked only after another frame has run, and the two living units must keep
    // their order in theirs.
    engine::Destroy(enemy.GetNode());
    Frame();
    EXPECT_TRUE(Enemy::List.empty());
    EXPECT_EQ(Unit::List, (std::vector<Unit*>{&left, &right}));
}

TEST_F(AgentTest, AStoppedAgentNeverAttacksAgainAfterTheLevelEnds) {
    MakeShelter({0, 0, 40}, 100);
    Unit& unit = MakeUnit("Unit", {0, 0, 0});
    Enemy& enemy = MakeEnemy("Enemy", {2, 0, 0});
    unit.Initialize(AgentType::MeleeA, balance);
    enemy.Initialize(AgentType::MeleeA, balance);
    Frame(2);
    ASSERT_TRUE(AttackerOf(unit).IsAttacking());
    ASSERT_TRUE(AttackerOf(enemy).IsAttacking());

    // The level's end: every enemy, then every unit, in list order.
    for (Enemy* e : Enemy::List) e->Stop();
    // Stop must leave the list as it is, since this loop is still walking it.
    for (Unit* u : Unit::List) u->Stop();
    for (Agent* a : {static_cast<Agent*>(&unit), static_cast<Agent*>(&enemy)}) {
        EXPECT_FALSE(AttackerOf(*a).IsAttacking());
        EXPECT_EQ(BrainOf(*a).deinits, 1);
    }
    // Counts are taken after the stop, so any attack in the next second shows as a difference even
    // though the two stand only 2 apart.
    const int unitAttacks = AttackerOf(unit).attacks, enemyAttacks = AttackerOf(enemy).attacks;
    Seconds(1.0f);  // targets still in reach
    EXPECT_EQ(AttackerOf(unit).attacks, unitAttacks);
    EXPECT_EQ(AttackerOf(enemy).attacks, enemyAttacks);
    EXPECT_FALSE(AttackerOf(unit).IsAttacking());
    EXPECT_FALSE(unit.IsDead());  // stopped, still on the field
    EXPECT_TRUE(unit.GetNode().ActiveSelf());
}

TEST_F(AgentTest, InitializeMakesTheBrainOfTheTableThenSetsTheStats) {
    MakeShelter({0, 0, 30}, 100);
    struct Row {
        AgentType type;
        BrainKind unit;
        std::optional<BrainKind> enemy;  // none: rejected
    };
    // Units accept all six types, enemies only the first four. Archers get the non-movable brain
    // as units, which the range check below expects to have range 0 instead of 3.
    const Row rows[] = {
        {AgentType::MeleeA, BrainKind::UnitMovable, BrainKind::EnemyMelee},
        {AgentType::ArcherA, BrainKind::UnitNonMovable, BrainKind::EnemyArcher},
        {AgentType::ArcherB, BrainKind::UnitNonMovable, BrainKind::EnemyArcher},
        {AgentType::MeleeB, BrainKind::UnitMovable, BrainKind::EnemyMelee},
        {AgentType::Spear, BrainKind::UnitMovable, std::nullopt},
        {AgentType::BerserkA, BrainKind::UnitMovable, std::nullopt},
    };
    float x = 0;
    for (const Row& row : rows) {
        // The type's number drives the expected stats: speed 1 + i, damage 10 + i, health 50 + i.
        // A type numbered 2 would have 3, 12 and 52, so stats taken from the wrong row would show.
        const int i = static_cast<int>(row.type);
        SCOPED_TRACE(i);
        // x grows by 20 for every agent, so the first pair stands at 20 and 40 and the last at 220
        // and 240.
        Unit& unit = MakeUnit("U", {x += 20, 0, 0});
        unit.Initialize(row.type, balance);
        EXPECT_EQ(unit.AgentType(), row.type);
        EXPECT_EQ(unit.AgentSideType(), AgentSideType::Friendly);
        EXPECT_EQ(BrainOf(unit).kind, row.unit);
        EXPECT_EQ(BrainOf(unit).range, row.unit == BrainKind::UnitMovable ? 3.0f : 0.0f);
        EXPECT_EQ(BrainOf(unit).inits, 1);
        EXPECT_FLOAT_EQ(unit.Movement()->NavMeshAgent()->Speed(), 1.0f + i);
        EXPECT_EQ(AttackerOf(unit).damage, 10 + i);
        EXPECT_EQ(unit.Health()->MaxAmount(), 50 + i);
        EXPECT_EQ(unit.Health()->Amount(), 50 + i);

        Enemy& enemy = MakeEnemy("E", {x += 20, 0, 0});
        if (row.enemy) {
            enemy.Initialize(row.type, balance);
            EXPECT_EQ(BrainOf(enemy).kind, *row.enemy);
            EXPECT_EQ(enemy.Health()->MaxAmount(), 50 + i);
            EXPECT_EQ(AttackerOf(enemy).damage, 10 + i);
        } else {
            // Caught by hand instead of with EXPECT_THROW, so that the parameter name and the
            // message can be checked too.
            try {
                enemy.Initialize(row.type, balance);
                ADD_FAILURE() << "not rejected";
            } catch (const engine::ArgumentOutOfRangeError& e) {
                EXPECT_EQ(e.Parameter(), "agentType");
                EXPECT_NE(std::string(e.what()).find(std::string(ToString(row.type))), std::string::npos)
                    << e.what();
            }
            // The rejection must come before a brain is attached, leaving no half-initialised
            // enemy.
            EXPECT_EQ(enemy.Brain(), nullptr);
        }
    }
}

TEST_F(AgentTest, MisbuiltAgentsFailClearlyInsteadOfCrashing) {
    Enemy& homeless = MakeEnemy("Homeless", {0, 0, 0});  // no Shelter was handed in
    EXPECT_THROW(homeless.Initialize(AgentType::MeleeA, balance), engine::InvalidOperationError);

    Unit& unit = MakeUnit("Unit", {10, 0, 0});
    // Clears the entry that MeleeA units use. A unit initialises without a Shelter, so the missing
    // brain is the only cause of failure here.
    AgentBrainTable::Register(BrainKind::UnitMovable, nullptr);
    try {
        unit.Initialize(AgentType::MeleeA, balance);
        ADD_FAILURE() << "no brain class, yet initialised";
    } catch (const engine::InvalidOperationError& e) {
        EXPECT_STREQ(e.what(), "No brain class was registered for UnitMovableBrain");
    }
}

TEST_F(AgentTest, UnitsPopInByTheirModelAndEnemiesByTheirNode) {
    Unit& unit = MakeUnit("Unit", {0, 0, 0});
    Enemy& enemy = MakeEnemy("Enemy", {20, 0, 0});
    // Read before any frame runs, so this is the starting scale: half width and a quarter of the
    // height. The unit's own node stays at full scale throughout, while the enemy's node is itself
    // scaled.
    ExpectNear(unit._modelContainer->LocalScale(), {0.5f, 0.25f, 0.5f});
    ExpectNear(enemy.GetNode().LocalScale(), {0.5f, 0.25f, 0.5f});
    ExpectNear(unit.GetNode().LocalScale(), {1, 1, 1});
    Seconds(0.55f);
    ExpectNear(unit._modelContainer->LocalScale(), {1, 1, 1});
    ExpectNear(enemy.GetNode().LocalScale(), {1, 1, 1});
}
