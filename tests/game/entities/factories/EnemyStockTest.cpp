// Enemies built ahead of their spawn: asleep until taken, then exactly what a fresh build is.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "engine/core/Errors.h"
#include "engine/core/Random.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/gameplay/entities/Enemy.h"
#include "game/gameplay/entities/Movement.h"
#include "game/gameplay/entities/Unit.h"
#include "tests/game/entities/factories/ContentField.h"

using namespace contenttest;

namespace {

// Gives the stock tests the content field together with the concrete enemy factory.
class EnemyStockTest : public ContentField {
protected:
    // Reserve and Reserved are reached through EnemyFactory, so the reference from Enemies() is
    // cast down. A failed cast to a reference throws std::bad_cast, which ends the test at once
    // instead of handing on a null.
    EnemyFactory& Factory() { return dynamic_cast<EnemyFactory&>(Enemies()); }
};

TEST_F(EnemyStockTest, ReservedEnemiesSleepUntilCreateWakesThemUnderTheSpawnPoint) {
    BuildScopes();
    engine::Node& holder = MakeNode("Stock", {});
    engine::Node& spawn = MakeNode("Spawn", {0, 0, -10});
    // Counted before anything is reserved, so the later checks measure only what this test adds.
    const std::size_t before = Enemy::List.size();
    Factory().Reserve(AgentType::MeleeA, 2, holder);
    const auto stray = static_cast<AgentType>(6);
    Factory().Reserve(stray, 3, holder);  // no such kind: left to Create to refuse
    // Two and not five: the three asked for under the stray value add no nodes.
    EXPECT_EQ(holder.ChildCount(), 2u);
    EXPECT_EQ(Factory().Reserved(AgentType::MeleeA), 2);
    EXPECT_EQ(Factory().Reserved(stray), 0);
    for (const auto& child : holder.Children()) EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_EQ(Enemy::List.size(), before) << "none of them woke";

    Enemy& enemy = Enemies().Create(AgentType::MeleeA, spawn, Balance());
    EXPECT_EQ(enemy.GetNode().Parent(), &spawn);
    EXPECT_TRUE(enemy.GetNode().ActiveInHierarchy());
    EXPECT_EQ(enemy.Shelter(), shelter) << "injected from the level scope";
    EXPECT_EQ(enemy.Health()->Amount(), Balance().AgentSettingData().GetHealth(AgentType::MeleeA));
    // Taking moves the instance from the holder to the spawn point, so the child count falls
    // together with the reserved count.
    EXPECT_EQ(holder.ChildCount(), 1u);
    EXPECT_EQ(Factory().Reserved(AgentType::MeleeA), 1);
    EXPECT_THROW(Enemies().Create(stray, spawn, Balance()), engine::ArgumentOutOfRangeError);

    // An instance whose holder went with its level is never handed out: the next one is built.
    engine::DestroyImmediate(holder);
    // One MeleeA was still waiting under the holder; the count has to drop with its node.
    EXPECT_EQ(Factory().Reserved(AgentType::MeleeA), 0);
    Enemy& fresh = Enemies().Create(AgentType::MeleeA, spawn, Balance());
    EXPECT_EQ(fresh.GetNode().Parent(), &spawn);
    // Both enemies are listed: the first already hung under the spawn point, so destroying the
    // holder did not take it along.
    EXPECT_EQ(Enemy::List.size(), before + 2);
}

// One fight on the content field, from a seed: units in two rows before the Shelter, enemies
// spawned one every half second from one point, from the stock when `stocked` (all but the MeleeB,
// which is built fresh either way). Returns a hash of every agent's kind, position, health and
// state after 25 s.
class StockFight : public ContentField {
public:
    // Runs SetUp and TearDown itself, because the object is made by hand and not by the test
    // runner. Apart from the Reserve calls both runs take the same steps, so a differing hash
    // points at the stock.
    std::uint64_t Fight(bool stocked, int& dead) {
        SetUp();
        // Seeded before the scopes are built, so draws made while building start from the same
        // state in both runs.
        engine::Random::Global().Seed(7);
        BuildScopes();
        engine::Node& holder = MakeNode("Stock", {});
        engine::Node& spawn = MakeNode("Spawn", {0, 0, -12});
        auto& enemies = dynamic_cast<EnemyFactory&>(Enemies());
        // Four and two match the MeleeA and ArcherA entries in `kinds`, so the stock is used up
        // exactly.
        if (stocked) {
            enemies.Reserve(AgentType::MeleeA, 4, holder);
            enemies.Reserve(AgentType::ArcherA, 2, holder);
        }
        // x runs -3, -1, 1, 3 in the front row; the two archers behind stand at -2 and 2.
        for (int i = 0; i < 4; ++i)
            Units().Create(AgentType::MeleeA, {-3.0f + 2.0f * static_cast<float>(i), 0, 8}, Balance());
        for (int i = 0; i < 2; ++i)
            Units().Create(AgentType::ArcherA, {-2.0f + 4.0f * static_cast<float>(i), 0, 14}, Balance());
        const AgentType kinds[] = {AgentType::MeleeA, AgentType::ArcherA, AgentType::MeleeA,
                                   AgentType::MeleeB, AgentType::MeleeA,  AgentType::ArcherA,
                                   AgentType::MeleeA};
        for (AgentType kind : kinds) {
            Enemy& enemy = enemies.Create(kind, spawn, Balance());
            // One draw per enemy, after Create: the circle's x and y become offsets in x and z,
            // which puts the enemy within one unit of the spawn point.
            const engine::Vector2 c = engine::Random::Global().InsideUnitCircle();
            const engine::Vector3 at = spawn.Position() + engine::Vector3{c.x, 0, c.y};
            enemy.GetNode().SetPosition(at);
            // The navigation agent is warped to the same point as the node, so the two agree
            // before time runs.
            enemy.Movement()->NavMeshAgent()->Warp(at);
            Seconds(0.5f);
        }
        // Holds in the fresh run too, where nothing was reserved; in the stocked run it proves the
        // stock was really used.
        EXPECT_EQ(enemies.Reserved(AgentType::MeleeA) + enemies.Reserved(AgentType::ArcherA), 0);
        // Seven spawns at 0.5 s take 3.5 s, and 21.5 s more make 25 s.
        Seconds(21.5f);

        std::uint64_t hash = 1469598103934665603ull;  // FNV-1a over 32-bit words
        auto add = [&hash](std::uint32_t word) {
            // Feeds the word byte by byte, lowest first: 0x0102 goes in as 02, 01, 00, 00.
            for (int i = 0; i < 4; ++i) {
                hash ^= (word >> (8 * i)) & 0xff;
                hash *= 1099511628211ull;
            }
        };
        dead = 0;
        auto addAgent = [&](const Agent* agent) {
            const engine::Vector3 p = agent->GetNode().Position();
            add(static_cast<std::uint32_t>(agent->AgentType()));
            // The raw bits are hashed, not a rounded value, so a difference in the last bit of a
            // coordinate shows.
            add(std::bit_cast<std::uint32_t>(p.x));
            add(std::bit_cast<std::uint32_t>(p.z));
            add(static_cast<std::uint32_t>(agent->Health()->Amount()));
            add(agent->IsDead() ? 1u : 0u);
            add(agent->GetNode().ActiveInHierarchy() ? 1u : 0u);
            dead += agent->IsDead() ? 1 : 0;
        };
        for (const Unit* unit : Unit::List) addAgent(unit);
        for (const Enemy* enemy : Enemy::List) addAgent(enemy);
        add(static_cast<std::uint32_t>(shelter->Health()->Amount()));
        // The generator's state goes in last, so an extra or missing draw is caught even when all
        // agents end alike.
        for (std::uint32_t word : engine::Random::Global().State()) add(word);
        TearDown();
        return hash;
    }
    // The test base class leaves TestBody pure; an empty one lets StockFight be created as a plain
    // object.
    void TestBody() override {}
};

// A new field for each run, so nothing kept in the fixture carries over to the next.
std::uint64_t Fight(bool stocked, int& dead) {
    StockFight field;
    return field.Fight(stocked, dead);
}

TEST(EnemyStock, EnemiesBuiltAheadFightExactlyAsFreshOnes) {
    int deadFresh = 0, deadStocked = 0;
    const std::uint64_t fresh = Fight(false, deadFresh);
    const std::uint64_t stocked = Fight(true, deadStocked);
    EXPECT_GT(deadFresh, 2) << "a fight with deaths on both sides, so the hash sees blows, deaths and bodies";
    EXPECT_EQ(deadStocked, deadFresh);
    EXPECT_EQ(stocked, fresh) << "positions, health, deaths or random draws differ";
}

}  // namespace
