// Card schemas in content, which of them the unlock schedule makes available, and the real
// schedule against the real hand.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <set>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/storage/JsonView.h"
#include "game/content/GameBalanceConfigLoader.h"
#include "game/gameplay/cards/CardSchemesProvider.h"
#include "game/progression/GameBalanceConfig.h"
#include "game/progression/Statistics.h"
#include "tests/game/balance/ProgressFixture.h"
#include "tests/support/TempDir.h"

namespace {

using Gameplay::Abilities::AbilityType;
using Gameplay::Cards::CardData;
using Gameplay::Cards::CardSchema;
using Gameplay::Cards::CardSchemesProvider;
using Gameplay::Entities::AgentType;
using Gameplay::Entities::ObstacleType;
using nlohmann::json;

UnlockElement Agent(int level, AgentType type) {
    return UnlockElement(level, UnlockType::Agent, type, ObstacleType::Fence,
                         Defenders::DefenderType::Mortar);
}
UnlockElement Obstacle(int level, ObstacleType type) {
    return UnlockElement(level, UnlockType::Obstacle, AgentType::MeleeA, type,
                         Defenders::DefenderType::Mortar);
}

// Leaves the balance empty except for the first of its two unlockers, which receives the list;
// this is the schedule that the card provider follows.
GameBalanceConfig WithUnlocks(std::vector<UnlockElement> list) {
    return GameBalanceConfig({}, {}, {}, {}, {}, Unlocker(std::move(list)), Unlocker());
}

std::vector<AbilityType> Types(const std::vector<const CardSchema*>& schemas) {
    std::vector<AbilityType> types;
    for (const CardSchema* s : schemas) types.push_back(s->AbilityType());
    return types;
}

// One schema for each ability type, with a cost one above the type's number, so a cost identifies
// the schema it came from.
std::vector<CardSchema> AllSchemes() {
    std::vector<CardSchema> schemes;
    for (int i = 0; i < 9; ++i)
        schemes.emplace_back(i + 1, CardData("icon" + std::to_string(i)), AbilityType(i));
    return schemes;
}

using CardSchemesTest = ProgressFixture;

TEST_F(CardSchemesTest, AvailableFollowsTheScheduleOrderUpToThePlayerLevel) {
    const GameBalanceConfig balance = WithUnlocks(
        {Agent(1, AgentType::MeleeA), Agent(1, AgentType::ArcherA), Obstacle(3, ObstacleType::Fence)});
    // Built before any level is set: the provider reads the player's level on each GetAvailable
    // call, so the same object gives a longer list after the level rises.
    const CardSchemesProvider provider(AllSchemes(), balance);
    Statistics::SetPlayerLevel(2);
    EXPECT_EQ(Types(provider.GetAvailable()),
              (std::vector{AbilityType::SpawnMeleeAUnits, AbilityType::SpawnArcherAUnits}));
    Statistics::SetPlayerLevel(3);
    EXPECT_EQ(Types(provider.GetAvailable()),
              (std::vector{AbilityType::SpawnMeleeAUnits, AbilityType::SpawnArcherAUnits,
                           AbilityType::SpawnFenceObstacle}));
    // The third card is the fence. Its type has the number 6, so its cost is 7, which confirms
    // that the matching schema was chosen and not the third one in the list.
    EXPECT_EQ(provider.GetAvailable()[2]->Cost(), 7);
}

TEST_F(CardSchemesTest, AnUnlockedTypeWithoutASchemaIsSkippedWithAWarning) {
    // Only the fence has a schema here, although the schedule also unlocks a melee agent.
    std::vector<CardSchema> schemes = {CardSchema(2, CardData("a"), AbilityType::SpawnFenceObstacle)};
    const GameBalanceConfig balance =
        WithUnlocks({Agent(1, AgentType::MeleeA), Obstacle(1, ObstacleType::Fence)});
    const CardSchemesProvider provider(schemes, balance);
    Statistics::SetPlayerLevel(1);
    // Must exist before GetAvailable runs, since that call logs the warning.
    engine::LogCapture log;
    EXPECT_EQ(Types(provider.GetAvailable()), std::vector{AbilityType::SpawnFenceObstacle});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "SpawnMeleeAUnits"));

    // A default-built entry is refused with an exception, unlike a missing schema, which only
    // costs a warning and that one card.
    const GameBalanceConfig none = WithUnlocks({UnlockElement()});
    EXPECT_THROW(CardSchemesProvider(schemes, none).GetAvailable(), engine::ArgumentOutOfRangeError);
}

TEST(CardSchemesContentTest, BadSchemasNameTheFileAndThePath) {
    // A valid document with a single schema. Each case below spoils one place in a copy of it, so
    // the reported problem can have only that cause.
    const json good = {
        {"_schemes",
         {{{"_cost", 2}, {"_data", {{"_icon", "sword"}}}, {"_abilityType", "SpawnMeleeAUnits"}}}}};
    struct Case {
        // A JSON pointer to the spoiled place, which is also the path the error message has to
        // name.
        const char* pointer;
        // Null means that the field is removed, not that null is written to it.
        json value;
        const char* problem;
    } cases[] = {
        {"/_schemes/0/_cost", -1, "expected a cost of at least 0, got -1"},
        {"/_schemes/0/_abilityType", "SpawnDragons", "unknown value \"SpawnDragons\""},
        {"/_schemes/0/_data/_icon", nullptr, "missing field"},
        {"/_schemes/0/_data/_icon", "", "expected a non-empty string"},
        {"/_schemes/0/_data/_icon", "dragon", "no sprite named \"dragon\""},
    };
    testsupport::TempDir dir;
    const std::string file = dir / "card_schemes.json";
    testsupport::WriteFile(file, good.dump());
    // Shows that the unspoiled document loads, as otherwise the cases could fail for some other
    // reason.
    EXPECT_EQ(CardSchemesProvider::ReadSchemes(file).size(), 1u);
    for (const Case& c : cases) {
        json doc = good;
        // To remove a field, the pointer is split: the parent finds the enclosing object and the
        // last part is the key to erase. For "/_schemes/0/_data/_icon" that erases "_icon" from
        // "_data".
        const json::json_pointer at(c.pointer);
        if (c.value.is_null())
            doc[at.parent_pointer()].erase(at.back());
        else
            doc[at] = c.value;
        testsupport::WriteFile(file, doc.dump());
        try {
            CardSchemesProvider::ReadSchemes(file);
            ADD_FAILURE() << c.pointer << " was accepted";
        } catch (const engine::ContentError& e) {
            const std::string what = e.what();
            // The message has to contain the file, a colon and the path in one piece, so that
            // whoever edits the content can find the place.
            EXPECT_NE(what.find(file + ": " + c.pointer), std::string::npos) << what;
            EXPECT_NE(what.find(c.problem), std::string::npos) << what;
        }
    }
}

// The game's own content: one schema per ability type, and a first level that deals a full hand of
// an obstacle, a melee and an archer card (what the tutorial's first stage asks for); every later
// entry of the schedule adds its card from its level on.
TEST_F(CardSchemesTest, TheRealScheduleDealsAFullHandOnTheFirstLevelAndGrowsByContent) {
    const auto content = testsupport::SourceDir() / "content";
    const GameBalanceConfig balance = game::LoadGameBalanceConfig((content / "balance.json").string());
    const CardSchemesProvider provider(
        CardSchemesProvider::ReadSchemes((content / "cards/card_schemes.json").string()), balance);
    std::set<AbilityType> types;
    // insert reports false for a type already present, so a duplicate schema fails here. With
    // duplicates excluded, the size check that follows means that no type lacks a schema.
    for (const CardSchema& s : provider.Schemes()) EXPECT_TRUE(types.insert(s.AbilityType()).second);
    EXPECT_EQ(types.size(), Gameplay::Abilities::kAbilityTypeNames.size());

    const json game = engine::JsonView::LoadFile((content / "scenes/game.json").string());
    std::size_t slots = 0;
    // The hand may sit at any depth of the scene, so the nodes are searched recursively. A
    // std::function is used because a lambda stored in auto can't call itself by name.
    std::function<void(const json&)> walk = [&](const json& node) {
        // Nodes without components or children fall back to an empty array, which ends the
        // recursion at the leaves.
        for (const json& c : node.value("components", json::array()))
            if (c["type"] == "HandView") slots = c["_cardViews"].size();
        for (const json& child : node.value("children", json::array())) walk(child);
    };
    for (const json& node : game["nodes"]) walk(node);
    // With 0 slots, the comparison with the hand size below would hold for any deck, so a hand
    // that wasn't found has to stop the test.
    ASSERT_GT(slots, 0u) << "the game scene has a hand";

    Statistics::SetPlayerLevel(1);
    // Duplicates count here, because a hand needs enough cards; the set built from it only answers
    // which types are present.
    const std::vector<AbilityType> first = Types(provider.GetAvailable());
    EXPECT_GE(first.size(), slots) << "the first level deals a full hand";
    const std::set<AbilityType> firstSet(first.begin(), first.end());
    EXPECT_TRUE(firstSet.count(AbilityType::SpawnFenceObstacle));
    EXPECT_TRUE(firstSet.count(AbilityType::SpawnMeleeAUnits));
    EXPECT_TRUE(firstSet.count(AbilityType::SpawnArcherAUnits));

    for (int level = 1; level <= 13; ++level) {
        Statistics::SetPlayerLevel(level);
        std::size_t expected = 0;
        // The comparison adds 1 for each entry already reached and 0 for the others.
        for (const UnlockElement& e : balance.UnitsUnlocker().UnlockList()) expected += e.Level() <= level;
        // An entry whose type had no schema would be skipped by the provider, leaving it one short
        // of the expected count.
        EXPECT_EQ(provider.GetAvailable().size(), expected) << "at level " << level;
    }
}

}  // namespace
