// Entities built ahead of need (enemies for their spawn, units and obstacles for the cards):
// asleep until taken, then exactly what a fresh build is.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "engine/core/Errors.h"
#include "engine/core/Random.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/gameplay/entities/Enemy.h"
#include "game/gameplay/entities/Movement.h"
#include "game/gameplay/entities/Unit.h"
#include "game/gameplay/obstacles/Obstacle.h"
#include "tests/game/entities/factories/ContentField.h"

using namespace contenttest;

namespace {

// Shared by the enemy test and the friendly stock test; the latter casts the unit and obstacle
// factories itself.
class EnemyStockTest : public ContentField {
protected:
    // The reference cast throws std::bad_cast if the field's factory is of another type, so a
    // mismatch stops the test here.
    EnemyFactory& Factory() { return dynamic_cast<EnemyFactory&>(Enemies()); }
};

TEST_F(EnemyStockTest, ReservedEnemiesSleepUntilCreateWakesThemUnderTheSpawnPoint) {
    BuildScopes();
    engine::Node& holder = MakeNode("Stock", {});
    engine::Node& spawn = MakeNode("Spawn", {0, 0, -10});
    // A baseline for the list: sleeping enemies must leave it as it is, and each one created must
    // add one.
    const std::size_t before = Enemy::List.size();
    Factory().Reserve(AgentType::MeleeA, 2, holder);
    const auto stray = static_cast<AgentType>(6);
    Factory().Reserve(stray, 3, holder);  // no such kind: left to Create to refuse
    // Only the two MeleeA hang here; the request for the stray kind neither throws nor adds a
    // node.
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
    // The taken enemy changed parents, it was not copied: one child is left under the holder and
    // one instance in reserve.
    EXPECT_EQ(holder.ChildCount(), 1u);
    EXPECT_EQ(Factory().Reserved(AgentType::MeleeA), 1);
    EXPECT_THROW(Enemies().Create(stray, spawn, Balance()), engine::ArgumentOutOfRangeError);

    // An instance whose holder went with its level is never handed out: the next one is built.
    engine::DestroyImmediate(holder);
    EXPECT_EQ(Factory().Reserved(AgentType::MeleeA), 0);
    Enemy& fresh = Enemies().Create(AgentType::MeleeA, spawn, Balance());
    EXPECT_EQ(fresh.GetNode().Parent(), &spawn);
    // The enemy taken from stock and the one built after the holder went are both listed; the
    // first had left the holder before it was destroyed.
    EXPECT_EQ(Enemy::List.size(), before + 2);
}

// Follows a friendly stock through its life: ordered with Stock, built in slices by RefillStock,
// taken by Create, topped up again, and lost with its holder. Stock itself only sets how many to
// keep; the building happens in RefillStock, which returns the number of pieces it built.
TEST_F(EnemyStockTest, AFriendlyStockIsToppedUpAFewPiecesAtATimeAndOnlyWholeInstancesAreTaken) {
    BuildScopes();
    engine::Node& holder = MakeNode("Stock", {});
    auto& units = dynamic_cast<UnitFactory&>(Units());
    auto& obstacles = dynamic_cast<ObstacleFactory&>(Obstacles());
    units.Stock(AgentType::MeleeA, 2, holder);
    obstacles.Stock(ObstacleType::Fence, 1, holder);
    units.Stock(static_cast<AgentType>(9), 3, holder);  // no such kind: nothing is kept for it

    // Slices of three pieces until both are full; each slice stays within its budget.
    int slices = 0;
    // `built` starts at 1 only to enter the loop. It ends after a pass in which both factories
    // report 0, meaning nothing is left to build; that last pass is counted in `slices` too.
    for (int built = 1; built > 0; ++slices) {
        // Each factory has its own budget of three, hence at most six together. Adding the results
        // calls both in each pass, where a short-circuit || would skip the second.
        built = units.RefillStock(3) + obstacles.RefillStock(3);
        EXPECT_LE(built, 6);
        // The third pass: after three slices of three a unit is still not whole, so Reserved,
        // which counts finished instances only, says 0.
        if (slices == 2) {
            EXPECT_EQ(units.Reserved(AgentType::MeleeA), 0) << "a unit is more than a few slices";
            // Creating in the middle of a refill must neither hand out the half-built unit nor
            // disturb it; the check for two in reserve after the loop confirms this.
            EXPECT_EQ(Units().Create(AgentType::MeleeA, {1, 0, 5}, Balance()).GetNode().Parent(), nullptr)
                << "with nothing whole waiting, Create builds one";
        }
    }
    EXPECT_GT(slices, 10);
    EXPECT_EQ(units.Reserved(AgentType::MeleeA), 2);
    EXPECT_EQ(obstacles.Reserved(ObstacleType::Fence), 1);
    for (const auto& child : holder.Children()) EXPECT_FALSE(child->ActiveInHierarchy());
    // Taken after the loop, because the unit created inside it is already in the list.
    const std::size_t before = Unit::List.size();

    // The sleeping unit was built without knowing its place or owner, so position, parent and
    // health are checked after waking it.
    Unit& unit = Units().Create(AgentType::MeleeA, {2, 0, 6}, Balance());
    EXPECT_EQ(units.Reserved(AgentType::MeleeA), 1) << "taken from the stock";
    EXPECT_TRUE(unit.GetNode().ActiveInHierarchy());
    EXPECT_EQ(unit.GetNode().Parent(), nullptr) << "at the scene's roots, as a fresh one without a level";
    EXPECT_EQ(unit.GetNode().Position().x, 2.0f);
    EXPECT_EQ(unit.GetNode().Position().z, 6.0f);
    EXPECT_EQ(unit.Health()->Amount(), Balance().AgentSettingData().GetHealth(AgentType::MeleeA));
    EXPECT_EQ(Unit::List.size(), before + 1);
    // Uses up the only fence in stock. The obstacle factory is not refilled before the holder
    // goes, so it still has one fence owing then.
    Obstacles().Create(ObstacleType::Fence, {0, 0, 4}, Balance());
    EXPECT_EQ(obstacles.Reserved(ObstacleType::Fence), 0);
    // One unit is missing from the two ordered, and a budget of 100 pieces is enough to finish it
    // in a single call.
    EXPECT_GT(units.RefillStock(100), 0) << "what was taken is built again";
    EXPECT_EQ(units.Reserved(AgentType::MeleeA), 2);

    // A holder that goes takes the stock with it, a half-built instance too.
    units.RefillStock(1000);
    // Taking one opens a gap, and four pieces are too few to fill it: the loop above shows that
    // even three slices of three do not finish a unit. The holder is therefore destroyed with one
    // whole and one partial unit under it.
    Units().Create(AgentType::MeleeA, {3, 0, 6}, Balance());
    units.RefillStock(4);
    engine::DestroyImmediate(holder);
    EXPECT_EQ(units.Reserved(AgentType::MeleeA), 0);
    // Both factories still had something owing, a unit and a fence, yet they build nothing once
    // the holder is gone: the order ends with it.
    EXPECT_EQ(units.RefillStock(100) + obstacles.RefillStock(100), 0);
    EXPECT_EQ(Units().Create(AgentType::MeleeA, {4, 0, 6}, Balance()).GetNode().Parent(), nullptr);
}

// One fight on the content field, from a seed: units in two rows before the Shelter behind a short
// fence, enemies spawned one every half second from one point; units, fences and enemies from the
// stock when `stocked` (all but the MeleeB enemy and the third archer, which are built fresh
// either way). Returns a hash of every agent's kind, position, health and state and of the
// fences' health after 25 s.
class StockFight : public ContentField {
public:
    // Both runs go through the same calls to Create in the same order; `stocked` only decides
    // whether instances are waiting. SetUp and TearDown are called by hand as no test runner
    // drives this object.
    std::uint64_t Fight(bool stocked, int& dead) {
        SetUp();
        // Comes before the scopes and the stock, so a draw made while building ahead would shift
        // the sequence and show up in the hash.
        engine::Random::Global().Seed(7);
        BuildScopes();
        engine::Node& holder = MakeNode("Stock", {});
        engine::Node& spawn = MakeNode("Spawn", {0, 0, -12});
        auto& enemies = dynamic_cast<EnemyFactory&>(Enemies());
        auto& units = dynamic_cast<UnitFactory&>(Units());
        auto& obstacles = dynamic_cast<ObstacleFactory&>(Obstacles());
        // Enemies are reserved whole in one call, while units and fences are ordered first and
        // then built in slices by the loop. The slices of five make the stocked run cover
        // instances assembled over several calls.
        if (stocked) {
            enemies.Reserve(AgentType::MeleeA, 4, holder);
            enemies.Reserve(AgentType::ArcherA, 2, holder);
            units.Stock(AgentType::MeleeA, 4, holder);
            units.Stock(AgentType::ArcherA, 2, holder);
            obstacles.Stock(ObstacleType::Fence, 2, holder);
            // The work is done in the condition; the body stays empty. It stops when a pass builds
            // nothing in either factory, so the stock is full before the first Create.
            while (units.RefillStock(5) + obstacles.RefillStock(5) > 0) {
            }
        }
        // Kept as Ref because a fence may be destroyed during the fight; each one is tested before
        // it is read at the end.
        std::vector<engine::Ref<Obstacle>> fences;
        // The fences stand at x = -0.6 and 0.6, between the spawn point at z = -12 and the units
        // at z = 8.
        for (int i = 0; i < 2; ++i)
            fences.emplace_back(&Obstacles().Create(ObstacleType::Fence,
                                                    {-0.6f + 1.2f * static_cast<float>(i), 0, 4}, Balance()));
        for (int i = 0; i < 4; ++i)
            Units().Create(AgentType::MeleeA, {-3.0f + 2.0f * static_cast<float>(i), 0, 8}, Balance());
        // Archers at x = -2, 0 and 2. Only two were stocked, so the third call finds the stock
        // empty and mixes a fresh unit into the stocked run.
        for (int i = 0; i < 3; ++i)
            Units().Create(AgentType::ArcherA, {-2.0f + 2.0f * static_cast<float>(i), 0, 14}, Balance());
        // True without a stock as well; with one, it shows that the placements above drained it.
        EXPECT_EQ(units.Reserved(AgentType::MeleeA) + units.Reserved(AgentType::ArcherA) +
                      obstacles.Reserved(ObstacleType::Fence),
                  0);
        const AgentType kinds[] = {AgentType::MeleeA, AgentType::ArcherA, AgentType::MeleeA,
                                   AgentType::MeleeB, AgentType::MeleeA,  AgentType::ArcherA,
                                   AgentType::MeleeA};
        for (AgentType kind : kinds) {
            Enemy& enemy = enemies.Create(kind, spawn, Balance());
            // Drawn after Create in both runs, so a build that used random numbers would change
            // where the enemies appear.
            const engine::Vector2 c = engine::Random::Global().InsideUnitCircle();
            const engine::Vector3 at = spawn.Position() + engine::Vector3{c.x, 0, c.y};
            enemy.GetNode().SetPosition(at);
            // Setting the node alone would leave the navigation agent to be brought along; the
            // warp puts it at the same point at once.
            enemy.Movement()->NavMeshAgent()->Warp(at);
            Seconds(0.5f);
        }
        EXPECT_EQ(enemies.Reserved(AgentType::MeleeA) + enemies.Reserved(AgentType::ArcherA), 0);
        Seconds(21.5f);

        std::uint64_t hash = 1469598103934665603ull;  // FNV-1a over 32-bit words
        auto add = [&hash](std::uint32_t word) {
            // Four rounds of xor and multiply per word, from the lowest byte up, so the order of
            // the words matters as well as their values.
            for (int i = 0; i < 4; ++i) {
                hash ^= (word >> (8 * i)) & 0xff;
                hash *= 1099511628211ull;
            }
        };
        // Reset here, so the caller gets this run's count whatever it passed in.
        dead = 0;
        auto addAgent = [&](const Agent* agent) {
            const engine::Vector3 p = agent->GetNode().Position();
            add(static_cast<std::uint32_t>(agent->AgentType()));
            // Compared by bits, without tolerance: the two fights must agree exactly, not nearly.
            add(std::bit_cast<std::uint32_t>(p.x));
            add(std::bit_cast<std::uint32_t>(p.z));
            add(static_cast<std::uint32_t>(agent->Health()->Amount()));
            add(agent->IsDead() ? 1u : 0u);
            add(agent->GetNode().ActiveInHierarchy() ? 1u : 0u);
            dead += agent->IsDead() ? 1 : 0;
        };
        // The lists are walked in their own order, so agents registered in a different order
        // change the hash too.
        for (const Unit* unit : Unit::List) addAgent(unit);
        for (const Enemy* enemy : Enemy::List) addAgent(enemy);
        for (const engine::Ref<Obstacle>& fence : fences)
            add(fence ? static_cast<std::uint32_t>(fence->Health()->Amount()) : 0xffffffffu);
        add(static_cast<std::uint32_t>(shelter->Health()->Amount()));
        // Covers draws that left no trace in any agent, such as one made during the last step.
        for (std::uint32_t word : engine::Random::Global().State()) add(word);
        TearDown();
        return hash;
    }
    // Needed only to make the class concrete; the fight is started through Fight.
    void TestBody() override {}
};

std::uint64_t Fight(bool stocked, int& dead) {
    StockFight field;
    return field.Fight(stocked, dead);
}

// The fresh run sets the expectation. The death count is compared separately from the hash, so a
// failure tells whether the fights diverged in deaths or only in finer state.
TEST(EntityStock, EntitiesBuiltAheadFightExactlyAsFreshOnes) {
    int deadFresh = 0, deadStocked = 0;
    const std::uint64_t fresh = Fight(false, deadFresh);
    const std::uint64_t stocked = Fight(true, deadStocked);
    EXPECT_GT(deadFresh, 2) << "a fight with deaths on both sides, so the hash sees blows, deaths and bodies";
    EXPECT_EQ(deadStocked, deadFresh);
    EXPECT_EQ(stocked, fresh) << "positions, health, deaths or random draws differ";
}

}  // namespace
