/*
 * Builds units, enemies, obstacles and a mortar from the real content and compares what the
 * factories produce with the balance configuration. Each test calls BuildScopes first, then
 * creates entities through the field's factories and reads health, speed, damage, parent and
 * position back from them. The unit and enemy lists are shared registries, so their sizes show
 * both what was registered and what a failed build left behind. The last fixture swaps the content
 * for a copy with one damaged template, to show that the error comes while the scopes are built
 * and not at the first spawn.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/gameplay/defenders/Defender.h"
#include "game/gameplay/defenders/MortarAttacker.h"
#include "game/gameplay/entities/Enemy.h"
#include "game/gameplay/entities/Movement.h"
#include "game/gameplay/entities/Unit.h"
#include "game/gameplay/entities/attackers/ArcherAttacker.h"
#include "game/gameplay/entities/attackers/MeleeAttacker.h"
#include "game/gameplay/entities/brains/MortarBrain.h"
#include "game/gameplay/entities/factories/AgentKinds.h"
#include "game/gameplay/obstacles/Obstacle.h"
#include "tests/game/entities/factories/ContentField.h"
#include "tests/support/MathExpect.h"

using namespace contenttest;
using Defenders::DefenderType;
using testsupport::ExpectNear;

namespace {

using FactoriesTest = ContentField;

// Drops the height, so positions can be compared without knowing how high the ground lies at that
// point.
engine::Vector3 Flat(engine::Vector3 v) {
    return {v.x, 0, v.z};
}

// The balance damage an agent's attacker holds, whichever kind it is.
int AttackerDamage(Agent& agent) {
    // Damage is read from the concrete attacker types, so each is tried in turn. An attacker of
    // neither type, or none at all, gives -1, which fails the comparison with a damage of zero or
    // more.
    if (auto* melee = dynamic_cast<MeleeAttacker*>(agent.Attacker())) return melee->Damage();
    if (auto* archer = dynamic_cast<ArcherAttacker*>(agent.Attacker())) return archer->Damage();
    return -1;
}

// Checks both the maximum and the current health, so an agent that starts wounded fails even with
// the right maximum.
void ExpectAgentStats(Agent& agent, AgentType type, const GameBalanceConfig& balance) {
    const AgentSettingData& settings = balance.AgentSettingData();
    EXPECT_EQ(agent.AgentType(), type);
    EXPECT_EQ(agent.Health()->MaxAmount(), settings.GetHealth(type));
    EXPECT_EQ(agent.Health()->Amount(), settings.GetHealth(type));
    EXPECT_EQ(agent.Movement()->NavMeshAgent()->Speed(), settings.GetSpeed(type));
    EXPECT_EQ(AttackerDamage(agent), settings.GetDamage(type));
    EXPECT_NE(agent.Brain(), nullptr);
}

TEST_F(FactoriesTest, UnitsOfEveryKindStandWhereDrawnWithTheirBalanceNumbers) {
    BuildScopes();
    float x = -25;
    // Kinds are placed ten units apart from x = -25 on (-25, -15, -5 and so forth), so they do not
    // stand in each other's way.
    for (AgentType type : kUnitAgentTypes) {
        SCOPED_TRACE(ToString(type));
        const engine::Vector3 at{x, 0, 0};
        Unit& unit = Units().Create(type, at, Balance());
        EXPECT_EQ(unit.GetNode().Parent(), nullptr);
        ExpectNear(Flat(unit.GetNode().Position()), at);  // standing on the ground
        EXPECT_NEAR(engine::Quaternion::Angle(unit.GetNode().Rotation(), engine::Quaternion::Identity()), 0,
                    1e-3f);
        ExpectAgentStats(unit, type, Balance());
        // Exactly one entry: a unit registered twice would be as wrong as one left out.
        EXPECT_EQ(std::count(Unit::List.begin(), Unit::List.end(), &unit), 1);
        x += 10;
    }
    // Twice at one point: two independent units.
    Unit& a = Units().Create(AgentType::MeleeA, {0, 0, 10}, Balance());
    Unit& b = Units().Create(AgentType::MeleeA, {0, 0, 10}, Balance());
    EXPECT_NE(&a, &b);
    // Hurting one must leave the other at full health, which would fail if they shared a health
    // component.
    a.TakeDamage(5);
    EXPECT_EQ(b.Health()->Amount(), b.Health()->MaxAmount());
    // One unit of each kind from the loop plus the pair.
    EXPECT_EQ(Unit::List.size(), kUnitAgentTypes.size() + 2);
}

TEST_F(FactoriesTest, EnemiesAreBuiltUnderTheirSpawnPointAndMarchOnTheLevelsShelter) {
    BuildScopes();
    // The spawn point is away from the origin and turned by 90 degrees, so an enemy left at the
    // origin, or offset from its parent, would miss the expected position.
    engine::Node& spawn = MakeNode("Spawn", {10, 0, -20});
    spawn.SetRotation(engine::Quaternion::Euler(0, 90, 0));
    for (AgentType type : kEnemyAgentTypes) {
        SCOPED_TRACE(ToString(type));
        Enemy& enemy = Enemies().Create(type, spawn, Balance());
        EXPECT_EQ(enemy.GetNode().Parent(), &spawn);
        ExpectNear(Flat(enemy.GetNode().Position()), spawn.Position());
        EXPECT_EQ(enemy.Shelter(), shelter);
        ExpectAgentStats(enemy, type, Balance());
    }
    EXPECT_EQ(Enemy::List.size(), kEnemyAgentTypes.size());
}

TEST_F(FactoriesTest, ObstaclesAndTheMortarTakeTheirNumbersFromTheBalance) {
    BuildScopes();
    for (ObstacleType type : kObstacleTypes) {
        SCOPED_TRACE(ToString(type));
        // The enum value spaces them: value 0 stands at x = 0, value 1 at x = 5.
        Obstacle& obstacle = Obstacles().Create(type, {5.0f * static_cast<float>(type), 0, 5}, Balance());
        EXPECT_EQ(obstacle.Health()->MaxAmount(), Balance().ObstacleSettingsData().GetHealth(type));
        ExpectNear(Flat(obstacle.Position()), {5.0f * static_cast<float>(type), 0, 5});
    }

    // The defender is set up from the configuration its factory was made with, not the argument.
    const GameBalanceConfig other;
    Defenders::Defender& mortar = Defenders().Create(DefenderType::Mortar, {-5, 0, 5}, other);
    const DefenderSettingsData& settings = Balance().DefenderSettingsData();
    EXPECT_EQ(mortar.Health()->MaxAmount(), settings.GetHealth(DefenderType::Mortar));
    EXPECT_EQ(mortar.Attacker()->Damage(), settings.GetDamage(DefenderType::Mortar));
    EXPECT_EQ(mortar.Attacker()->AttackSpeed(), settings.GetAttackSpeed(DefenderType::Mortar));
    auto* brain = dynamic_cast<Defenders::MortarBrain*>(mortar.Brain());
    // An assertion and not an expectation, since the next lines go through the pointer.
    ASSERT_NE(brain, nullptr);
    EXPECT_EQ(brain->AttackInterval(), settings.GetAttackInterval(DefenderType::Mortar));
    EXPECT_EQ(brain->AttackRange(), settings.GetAttackRange(DefenderType::Mortar));
}

TEST_F(FactoriesTest, KindsWithoutATemplateOrAnEnemyBrainFailAndLeaveNothingBehind) {
    BuildScopes();
    engine::Node& spawn = MakeNode("Spawn", {0, 0, -20});
    // Counted after the spawn point was made, so any growth is a root left over from a failed
    // build.
    const std::size_t roots = scene.Roots().size();
    for (AgentType rejected : {AgentType::Spear, AgentType::BerserkA}) {
        SCOPED_TRACE(ToString(rejected));
        // Written out instead of using EXPECT_THROW, because the parameter name and the kind named
        // in the message are checked too. ADD_FAILURE is reached only if Create returns.
        try {
            Enemies().Create(rejected, spawn, Balance());
            ADD_FAILURE() << "created";
        } catch (const engine::ArgumentOutOfRangeError& e) {
            EXPECT_EQ(e.Parameter(), "agentType");
            EXPECT_NE(std::string(e.what()).find(ToString(rejected)), std::string::npos) << e.what();
        }
    }
    // A refused enemy must not leave a half-built node under its spawn point.
    EXPECT_EQ(spawn.ChildCount(), 0u);
    // Unlike the enemy factory, these three report an unknown kind as a missing key. The casts
    // make enum values that have no template.
    EXPECT_THROW(Units().Create(static_cast<AgentType>(6), {0, 0, 0}, Balance()), engine::KeyNotFoundError);
    EXPECT_THROW(Obstacles().Create(static_cast<ObstacleType>(2), {0, 0, 0}, Balance()),
                 engine::KeyNotFoundError);
    EXPECT_THROW(Defenders().Create(static_cast<DefenderType>(1), {0, 0, 0}, Balance()),
                 engine::KeyNotFoundError);
    EXPECT_EQ(scene.Roots().size(), roots);
    EXPECT_TRUE(Unit::List.empty());
    EXPECT_TRUE(Enemy::List.empty());
}

// The real content with one enemy template broken, in a folder of each test's own (a base, so it
// exists before the field reads it).
struct BrokenContentFolder {
    // The whole content is copied first and one file rewritten after, so the real files stay
    // untouched and the only fault is the negative health in ArcherB.
    BrokenContentFolder() {
        std::filesystem::copy(RealContent(), dir.Path(), std::filesystem::copy_options::recursive);
        const auto file = dir.Path() / "templates/enemies/ArcherB.json";
        nlohmann::json json = nlohmann::json::parse(testsupport::ReadFile(file));
        // Index 1 in the component array is what the expected error path /components/1/_maxAmount
        // refers to.
        json["components"][1]["_maxAmount"] = -5;
        testsupport::WriteFile(file, json.dump(2));
    }
    testsupport::TempDir dir;
};

// Bases are built in the order listed and destroyed in reverse: the folder is there before
// ContentField gets its path and outlives it. Swapping them would read `dir` before it is
// constructed.
class BrokenTemplateTest : private BrokenContentFolder, public ContentField {
protected:
    BrokenTemplateTest() : ContentField(dir.Path()) {}
};

TEST_F(BrokenTemplateTest, ABrokenTemplateFailsWhenTheLevelsFactoriesAreMade) {
    // No entity is created here, so the error has to come from building the scopes; it must name
    // both the file and the place inside it.
    try {
        BuildScopes();
        ADD_FAILURE() << "built";
    } catch (const engine::ContentError& e) {
        EXPECT_NE(e.File().find("templates/enemies/ArcherB.json"), std::string::npos) << e.what();
        EXPECT_EQ(e.Path(), "/components/1/_maxAmount") << e.what();
    }
}

}  // namespace
