// The deck: order, shuffling, errors; the deck factory and the ability factory's table.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/core/Errors.h"
#include "engine/core/Random.h"
#include "game/gameplay/abilities/AbilityFactory.h"
#include "game/gameplay/abilities/DefenderZoneAbility.h"
#include "game/gameplay/abilities/DrawObstaclesAbility.h"
#include "game/gameplay/abilities/DrawUnitsAbility.h"
#include "game/gameplay/abilities/EnergyStorage.h"
#include "game/gameplay/cards/DeckFactory.h"
#include "game/gameplay/entities/factories/DefenderDataProvider.h"
#include "game/gameplay/entities/factories/IDefenderFactory.h"
#include "game/gameplay/entities/factories/ObstacleDataProvider.h"
#include "game/gameplay/entities/factories/UnitDataProvider.h"
#include "game/progression/GameBalanceConfig.h"

namespace {

using namespace Gameplay::Abilities;
using namespace Gameplay::Cards;
using namespace Gameplay::Entities;

// Satisfies the factory's constructor without building a game world. The tests only create
// abilities and never use them, so a call to Create here means something spawned unexpectedly, and
// the throw makes the test fail.
struct NoUnits : IUnitFactory {
    Unit& Create(AgentType, engine::Vector3, const GameBalanceConfig&) override {
        throw std::logic_error("unused");
    }
};
struct NoObstacles : IObstacleFactory {
    Obstacle& Create(ObstacleType, engine::Vector3, const GameBalanceConfig&) override {
        throw std::logic_error("unused");
    }
};
struct NoDefenders : IDefenderFactory {
    Defenders::Defender& Create(Defenders::DefenderType, engine::Vector3, const GameBalanceConfig&) override {
        throw std::logic_error("unused");
    }
};

// Everything an AbilityFactory needs, in one object. The factory is declared last because members
// are built in declaration order, and its initializer uses the ones above it.
struct Abilities {
    GameBalanceConfig balance;
    EnergyStorage energy;
    NoUnits units;
    NoObstacles obstacles;
    NoDefenders defenders;
    UnitDataProvider unitData;
    ObstacleDataProvider obstacleData;
    DefenderDataProvider defenderData;
    AbilityFactory factory{balance,   energy,       units,     unitData,
                           obstacles, obstacleData, defenders, defenderData};
    Abilities() {
        // Each kind gets its own radius, from 1.0 to 1.5, so an ability that took the wrong kind's
        // data would be noticed. The values are set after the factory was constructed, and it
        // still finds them when Create runs.
        for (int i = 0; i < 6; ++i) unitData._dataMap[AgentType(i)]._radius = 1.0f + 0.1f * i;
        obstacleData._dataMap[ObstacleType::Fence]._radius = 0.8f;
        obstacleData._dataMap[ObstacleType::Stakes]._radius = 1.7f;
    }
};

struct FixedSchemas : ICardSchemaProvider {
    std::vector<CardSchema> schemas;
    // The pointers refer to elements of the schemas vector, so they go stale if it grows or is
    // destroyed.
    std::vector<const CardSchema*> GetAvailable() const override {
        std::vector<const CardSchema*> out;
        for (const CardSchema& s : schemas) out.push_back(&s);
        return out;
    }
};

// Each card costs its type's number plus one, so a cost tells which card it is. The provider is
// gone when this returns, so the deck can't rely on the schemas. Callers declare the Abilities
// object before the deck, which makes the deck the first to be destroyed.
std::unique_ptr<CardDeck> Deck(Abilities& a, std::vector<AbilityType> types) {
    FixedSchemas schemas;
    for (AbilityType t : types) schemas.schemas.emplace_back(static_cast<int>(t) + 1, CardData("i"), t);
    return DeckFactory(schemas, a.factory).Create();
}

TEST(AbilityFactoryTest, EveryTypeMakesItsAbilityWithItsKindsRadiusAndTheCardsCost) {
    Abilities a;
    for (int i = 0; i < 6; ++i) {
        auto ability = a.factory.Create(AbilityType(i), 3);
        auto* units = dynamic_cast<DrawUnitsAbility*>(ability.get());
        ASSERT_NE(units, nullptr) << i;
        EXPECT_EQ(units->AbilityType(), AbilityType(i));
        // This compares against whichever kind the ability reports, so it can't catch a wrong
        // kind; the table of kinds below does that.
        EXPECT_FLOAT_EQ(units->Radius(), a.unitData.Get(units->ObjectType()).Radius());
        EXPECT_EQ(units->Cost(), 3);
    }
    // The table's agent kinds, in ability order.
    const AgentType kinds[] = {AgentType::MeleeA, AgentType::ArcherA, AgentType::ArcherB,
                               AgentType::MeleeB, AgentType::Spear,   AgentType::BerserkA};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(dynamic_cast<DrawUnitsAbility&>(*a.factory.Create(AbilityType(i), 1)).ObjectType(),
                  kinds[i]);
    auto stakes = a.factory.Create(AbilityType::SpawnStakesObstacle, 2);
    ASSERT_NE(dynamic_cast<DrawObstaclesAbility*>(stakes.get()), nullptr);
    EXPECT_EQ(dynamic_cast<DrawObstaclesAbility&>(*stakes).ObjectType(), ObstacleType::Stakes);
    EXPECT_FLOAT_EQ(dynamic_cast<DrawObstaclesAbility&>(*stakes).Radius(), 1.7f);
    auto mortar = a.factory.Create(AbilityType::SpawnMortarDefender, 6);
    EXPECT_EQ(mortar->InteractionType(), AbilityInteractionType::Zone);
    // The leading :: selects the global namespace; without it, the name would find the Abilities
    // struct of these tests.
    EXPECT_EQ(dynamic_cast<::Abilities::DefenderZoneAbility&>(*mortar).Cost(), 6);

    try {
        // The tables above use 0 to 5 for units, and 9 lies outside what the factory knows. It
        // must throw rather than return an empty pointer.
        a.factory.Create(AbilityType(9), 1);
        ADD_FAILURE() << "type 9 was accepted";
    } catch (const engine::ArgumentOutOfRangeError& e) {
        EXPECT_STREQ(e.what(), "No ability class was provided for ability type 9");
        EXPECT_EQ(e.Parameter(), "type");
    }
}

TEST(CardDeckTest, FactoryKeepsTheProviderOrderWithOneAbilityPerCard) {
    Abilities a;
    auto deck = Deck(
        a, {AbilityType::SpawnMeleeAUnits, AbilityType::SpawnArcherAUnits, AbilityType::SpawnMeleeAUnits});
    ASSERT_EQ(deck->Cards().size(), 3u);
    EXPECT_EQ(deck->Cards()[0]->Cost(), 1);
    EXPECT_EQ(deck->Cards()[1]->Cost(), 2);
    // The first and third cards have the same type, which is where a shared ability would show up.
    EXPECT_NE(&deck->Cards()[0]->Ability(), &deck->Cards()[2]->Ability())
        << "two cards never share an ability";
}

TEST(CardDeckTest, TopRemoveAndBottom) {
    Abilities a;
    auto deck = Deck(a, {AbilityType::SpawnMeleeAUnits, AbilityType::SpawnArcherAUnits});
    ICard* first = deck->GetTopCard();
    deck->RemoveFromTop();
    // The card is used after it was removed, so removal only takes it out of the order and doesn't
    // destroy it. The order is now second, first.
    deck->AddToBottom(*first);
    ICard* second = deck->GetTopCard();
    EXPECT_NE(second, first);
    deck->RemoveFromTop();
    EXPECT_EQ(deck->GetTopCard(), first) << "the card put under comes out last";
    deck->RemoveFromTop();
    // An empty deck answers a look at the top with null but treats removal as an error, so callers
    // have to check before removing.
    EXPECT_EQ(deck->GetTopCard(), nullptr);
    try {
        deck->RemoveFromTop();
        ADD_FAILURE();
    } catch (const engine::InvalidOperationError& e) {
        EXPECT_STREQ(e.what(), "Can't remove top card from empty deck");
    }
}

TEST(CardDeckTest, ShuffleIsASeededUniformPermutation) {
    Abilities a;
    auto deck = Deck(a, {AbilityType(0), AbilityType(1), AbilityType(2)});
    const std::vector<ICard*> original = deck->Cards();
    // The fixed seed makes the counts below the same on each run, so the tolerance can't fail at
    // random.
    engine::Random random(7);
    std::map<std::vector<ICard*>, int> orders;
    constexpr int kRounds = 6000;
    for (int i = 0; i < kRounds; ++i) {
        deck->Shuffle(random);
        auto sorted = deck->Cards();
        auto reference = original;
        // Sorting both lists of pointers removes the order, so equality means that no card was
        // lost or doubled.
        std::sort(sorted.begin(), sorted.end());
        std::sort(reference.begin(), reference.end());
        ASSERT_EQ(sorted, reference) << "a permutation";
        ++orders[deck->Cards()];
    }
    // Three cards have 3! = 6 orders, and each of them must turn up.
    ASSERT_EQ(orders.size(), 6u);
    // Each order is expected 1000 times in 6000 rounds. The standard deviation is about 29, so 150
    // leaves roughly five of them as margin while still exposing a clear bias.
    for (const auto& [order, count] : orders) EXPECT_NEAR(count, kRounds / 6, 150);

    // The same seed, the same order.
    auto again = Deck(a, {AbilityType(0), AbilityType(1), AbilityType(2)});
    auto other = Deck(a, {AbilityType(0), AbilityType(1), AbilityType(2)});
    // Two generators with the same seed, because a single shared one would have advanced by the
    // time of the second shuffle.
    engine::Random r1(42), r2(42);
    again->Shuffle(r1);
    other->Shuffle(r2);
    // The decks hold different card objects, so pointers can't be compared; the distinct costs 1,
    // 2 and 3 stand for the cards.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(again->Cards()[i]->Cost(), other->Cards()[i]->Cost());
}

}  // namespace
