/*
 * Tests the loading of the game's balance numbers from two sides. The real content file must load,
 * and its values and unlock schedule must make sense for play; then damaged versions of that same
 * file must each be refused with an exact message. Because the faults are made in the real file,
 * the fault table depends on its layout and has to follow when fields are renamed or moved. One
 * test also swaps the global content root and the shared instance, and has to put both back.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <set>
#include <string>

#include "engine/core/Errors.h"
#include "engine/storage/JsonView.h"
#include "game/content/ContentRoot.h"
#include "game/content/GameBalanceConfigLoader.h"
#include "tests/support/TempDir.h"

namespace {

using Defenders::DefenderType;
using Gameplay::Entities::AgentType;
using Gameplay::Entities::ObstacleType;

// Built from the source directory, so the tests find the file whatever the working directory is.
std::string RealBalanceFile() {
    return (testsupport::SourceDir() / "content" / "balance.json").string();
}

TEST(BalanceContentTest, TheGamesBalanceFileHasEveryNumber) {
    const GameBalanceConfig config = game::LoadGameBalanceConfig(RealBalanceFile());
    // Walks the enum by index, which relies on its values running from 0 without gaps, one for
    // each name. A new kind with a name is then checked here without further work.
    for (std::size_t i = 0; i < Gameplay::Entities::kAgentTypeNames.size(); ++i) {
        const auto type = static_cast<AgentType>(i);
        EXPECT_GT(config.EnergyEarningsConfig().GetEarning(type), 0);
        EXPECT_GT(config.AgentSettingData().GetSpeed(type), 0);
        EXPECT_GT(config.AgentSettingData().GetDamage(type), 0);
        EXPECT_GT(config.AgentSettingData().GetHealth(type), 0);
    }
    EXPECT_GT(config.ObstacleSettingsData().GetHealth(ObstacleType::Stakes), 0);
    EXPECT_GT(config.DefenderSettingsData().GetAttackInterval(DefenderType::Mortar), 0);

    // Upgrades start affordable after a couple of wins and get dearer level by level.
    const BaseUpgradeData& upgrades = config.UpgradeData();
    for (const StatInfo* info :
         {&upgrades.ShelterStatInfo(), &upgrades.EnergyStatInfo(), &upgrades.EarningsStatInfo()}) {
        EXPECT_GT(info->StartValue(), 0);
        // A win pays the earnings value, so the first upgrade may cost at most two wins at
        // earnings level 1: with a pay of 20, a price of up to 40 passes.
        EXPECT_LE(info->GetPrice(1), 2 * upgrades.EarningsStatInfo().GetValue(1));
        EXPECT_LT(info->GetPrice(1), info->GetPrice(2));
    }
}

TEST(BalanceContentTest, EveryFriendlyTypeUnlocksOnceOverTheFirstTwelveLevels) {
    const GameBalanceConfig config = game::LoadGameBalanceConfig(RealBalanceFile());
    // The unlock type is part of the key because the enums number their values independently: an
    // agent and an obstacle can both be 0 and still be different entries.
    std::set<std::pair<UnlockType, int>> friendly;
    int previousLevel = 1;
    for (const UnlockElement& e : config.UnitsUnlocker().UnlockList()) {
        // Only the type field that the entry's unlock type selects is read; the other two mean
        // nothing for that entry.
        const int type = e.IsAgentSelected()      ? static_cast<int>(e.AgentType())
                         : e.IsObstacleSelected() ? static_cast<int>(e.ObstacleType())
                                                  : static_cast<int>(e.DefenderType());
        EXPECT_TRUE(friendly.insert({e.UnlockType(), type}).second) << "listed twice";
        // Equal levels are allowed, so several cards may unlock together; only a step back fails.
        EXPECT_GE(e.Level(), previousLevel) << "the schedule is the card order: keep it by level";
        EXPECT_LE(e.Level(), 12);
        previousLevel = e.Level();
    }
    // No entry is listed twice, so a set as large as all the name tables together must contain
    // every kind. A kind added to the game without an unlock entry fails here.
    EXPECT_EQ(friendly.size(), Gameplay::Entities::kAgentTypeNames.size() +
                                   Gameplay::Entities::kObstacleTypeNames.size() +
                                   Defenders::kDefenderTypeNames.size());
    EXPECT_EQ(config.UnitsUnlocker().UnlockList().front().Level(), 1) << "the first level has a card";
    EXPECT_FALSE(config.EnemiesUnlocker().UnlockList().empty());
}

TEST(BalanceContentTest, InstanceLoadsOnceFromTheContentRoot) {
    // Checked while the default root is still set, before it is replaced below.
    EXPECT_EQ(game::ContentFile("balance.json"), "content/balance.json");
    testsupport::TempDir dir;
    // The root is global to the process, so it is kept here and restored at the end for the tests
    // that follow.
    const auto previousRoot = game::ContentRoot();
    game::SetContentRoot(dir.Path());
    // An instance loaded by an earlier test would be returned as it is and hide the missing file.
    GameBalanceConfig::ResetInstance();

    // The failed load must leave no instance behind, because the next call has to read the file
    // that has just been written.
    EXPECT_THROW(GameBalanceConfig::Instance(), engine::ContentError) << "no file yet";
    testsupport::WriteFile(dir.Path() / "balance.json", testsupport::ReadFile(RealBalanceFile()));
    GameBalanceConfig& first = GameBalanceConfig::Instance();
    // With the file gone, a second read would throw, so the next call can succeed only by
    // returning the shared instance.
    std::filesystem::remove(dir.Path() / "balance.json");
    EXPECT_EQ(&GameBalanceConfig::Instance(), &first) << "read once, shared after";

    // Drops the instance that was read from the temporary directory; otherwise later tests would
    // get it even after the root is restored.
    GameBalanceConfig::ResetInstance();
    game::SetContentRoot(previousRoot);
}

// One fault per case, made in a copy of the real file; the error names the file and the path.
struct Fault {
    // A JSON pointer into the file: each part is a member name or, inside an array, an index.
    const char* pointer;
    nlohmann::json value;  // null: remove the member
    const char* problem;
    const char* path = nullptr;  // where the error points, when not at `pointer`
};

TEST(BalanceContentTest, ABrokenFieldNamesTheFileAndThePath) {
    // The cases probe distinct limits. 4000000000 is a valid integer but too large for a 32-bit
    // int, whose maximum is 2147483647. 1e39 fits a double but not a float, which ends near
    // 3.4e38. Zero is refused for health, levels, attack interval and attack range, while for
    // damage, prices and earnings only negative numbers are.
    const Fault faults[] = {
        {"/upgradeData/shelter/startPrice", "ten", "expected an integer"},
        {"/upgradeData/shelter/startPrice", 2.5, "expected an integer"},
        {"/upgradeData/energy/maxLevel", nullptr, "missing field"},
        {"/upgradeData/earnings/startPrice", -5, "expected an integer of at least 0, got -5"},
        {"/upgradeData/earnings/maxLevel", 0, "expected an integer of at least 1, got 0"},
        {"/upgradeData/shelter/valuePerLevel", 4000000000LL, "integer out of range"},
        {"/upgradeData/shelter/pricePerLevelMultiplier", -1.5, "expected a number of at least 0, got -1.5"},
        {"/upgradeData/shelter/hasMaxLevel", 1, "expected true or false"},
        {"/upgradeData/shelter/maxLevels", 5, "unknown field"},
        {"/agentSettingData/speed/Spear", -3, "expected a number of at least 0, got -3"},
        {"/agentSettingData/speed/MeleeA", 1e39, "expected a finite number"},
        {"/agentSettingData/health/MeleeA", 0, "expected an integer of at least 1, got 0"},
        {"/agentSettingData/damage/BerserkA", nullptr, "missing field"},
        {"/agentSettingData/damage/MeleeB", -2, "expected an integer of at least 0, got -2"},
        {"/agentSettingData/health/Dragon", 10,
         "unknown kind (expected one of: MeleeA, ArcherA, ArcherB, MeleeB, Spear, BerserkA)"},
        {"/agentSettingData/speed", 3, "expected an object"},
        {"/obstacleSettingsData/health/Fence", -1, "expected an integer of at least 1, got -1"},
        {"/defenderSettingsData/attackInterval/Mortar", 0, "expected a number greater than 0, got 0"},
        {"/defenderSettingsData/attackRange/Mortar", -14, "expected a number greater than 0, got -14"},
        {"/defenderSettingsData/damage/Mortar", 2.5, "expected an integer"},
        {"/energyEarningsConfig/earnings/MeleeB", -1, "expected an integer of at least 0, got -1"},
        // Every kind is named, so no kill can find its earning missing in the middle of a level.
        {"/energyEarningsConfig/earnings/ArcherB", nullptr, "missing field"},
        {"/unitsUnlocker/unlockList/2/unlockType", "None", "expected Agent, Obstacle or Defender"},
        {"/unitsUnlocker/unlockList/0/agentType", "Wizard",
         "unknown value \"Wizard\" (expected one of: MeleeA, ArcherA, ArcherB, MeleeB, Spear, BerserkA)"},
        {"/unitsUnlocker/unlockList/2/obstacleType", nullptr, "missing field"},
        {"/unitsUnlocker/unlockList/0/defenderType", "Cannon",
         "unknown value \"Cannon\" (expected one of: Mortar)"},
        {"/unitsUnlocker/unlockList/0/level", 0, "expected an integer of at least 1, got 0"},
        {"/unitsUnlocker/unlockList", nlohmann::json::object(), "expected an array"},
        {"/enemiesUnlocker/unlockList/0/unlockType", "Obstacle",
         "expected Agent (this schedule lists enemy kinds)"},
        {"/enemiesUnlocker", nullptr, "missing field"},
        {"/extra", true, "unknown field"},
    };
    testsupport::TempDir dir;
    const std::string file = dir / "balance.json";
    const nlohmann::json real = engine::JsonView::LoadFile(RealBalanceFile());
    for (const Fault& fault : faults) {
        // Starts again from the intact document, so each case contains exactly one fault.
        nlohmann::json broken = real;
        const nlohmann::json::json_pointer pointer(fault.pointer);
        // A member can only be erased through its parent, and at() throws if that parent does not
        // exist, so a misspelt path does not go unnoticed. The other branch uses operator[], which
        // creates a missing member; the unknown field cases such as /extra need that.
        if (fault.value.is_null())
            broken.at(pointer.parent_pointer()).erase(pointer.back());
        else
            broken[pointer] = fault.value;
        testsupport::WriteFile(file, broken.dump(2));
        // For the last case this gives the file's path followed by ": /extra: unknown field".
        const std::string expected =
            file + ": " + (fault.path ? fault.path : fault.pointer) + ": " + fault.problem;
        try {
            game::LoadGameBalanceConfig(file);
            // Records a failure and goes on, so a single run shows all the faults that were
            // wrongly accepted.
            ADD_FAILURE() << "accepted: " << expected;
        } catch (const engine::ContentError& e) {
            // Compares the whole text, so rewording an error message means changing the table as
            // well.
            EXPECT_EQ(std::string(e.what()), expected);
        }
    }
}

TEST(BalanceContentTest, AFileThatIsMissingOrNotJsonOrNotFiniteIsRefused) {
    testsupport::TempDir dir;
    const std::string file = dir / "balance.json";
    // Nothing has been written to the fresh directory, so this is the missing file case.
    EXPECT_THROW(game::LoadGameBalanceConfig(file), engine::ContentError);

    // Too large for any number type: refused as a whole-file fault, not a crash.
    std::string text = testsupport::ReadFile(RealBalanceFile());
    // Edited as text because 1e400 is beyond a double, which ends near 1.8e308, so a parsed
    // document could not hold it. The search needs this exact spelling; if the speed changes in
    // the content file, the assertion below stops the test and this string must be updated.
    const std::string speed = "\"Spear\": 3.2";
    ASSERT_NE(text.find(speed), std::string::npos);
    text.replace(text.find(speed), speed.size(), "\"Spear\": 1e400");
    // The second text is a document cut off after its first key.
    for (const std::string& broken : {text, std::string("{ \"upgradeData\": ")}) {
        try {
            // Parses the text directly. No such file exists here; the name is passed so that the
            // error can report it.
            game::ParseGameBalanceConfig(broken, file);
            ADD_FAILURE() << "accepted: " << broken.substr(0, 40);
        } catch (const engine::ContentError& e) {
            EXPECT_EQ(e.File(), file);
            EXPECT_NE(std::string(e.what()).find("not valid JSON"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
