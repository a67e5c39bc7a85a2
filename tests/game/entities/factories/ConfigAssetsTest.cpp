/*
 * Checks the entity lookup tables from two sides: the game's own content must cover the kinds in
 * the kind lists, and damaged copies must be refused with an error that says where the fault is.
 * Each content test opens a ContentRootScope first, since the shared instances load from whatever
 * root is in force when they are next asked for. The damaged copies are driven by a table of cases
 * that go through one loop: copy, break, load and inspect the error, then repair and load again. A
 * further test holds the list of enemy kinds and the enemy brain table in agreement.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Errors.h"
#include "engine/storage/JsonView.h"
#include "engine/ui/SpriteArt.h"
#include "game/content/ContentRoot.h"
#include "game/content/GameBalanceConfigLoader.h"
#include "game/gameplay/entities/brains/AgentBrainTable.h"
#include "game/gameplay/entities/factories/AgentKinds.h"
#include "game/gameplay/entities/factories/DefenderDataProvider.h"
#include "game/gameplay/entities/factories/DefenderIconsMap.h"
#include "game/gameplay/entities/factories/DefenderLinksMap.h"
#include "game/gameplay/entities/factories/EntityIconsMap.h"
#include "game/gameplay/entities/factories/EntityLinksMap.h"
#include "game/gameplay/entities/factories/ObstacleDataProvider.h"
#include "game/gameplay/entities/factories/ObstacleIconsMap.h"
#include "game/gameplay/entities/factories/ObstacleLinksMap.h"
#include "game/gameplay/entities/factories/UnitDataProvider.h"
#include "tests/game/entities/factories/ContentField.h"
#include "tests/support/TempDir.h"

namespace {

using namespace Gameplay::Entities;
using contenttest::ContentRootScope;
using contenttest::RealContent;
using Defenders::DefenderType;
namespace fs = std::filesystem;

TEST(EntityConfigAssetsTest, TheGamesContentCoversEveryKindItFields) {
    ContentRootScope scope(RealContent());
    const EntityLinksMap& links = EntityLinksMap::Instance();
    EXPECT_EQ(&links, &EntityLinksMap::Instance());  // one shared instance
    const EntityIconsMap& icons = EntityIconsMap::Instance();
    // Every icon is one the game draws, so no unlock window or card shows a blank.
    auto drawn = [](const std::string& name) {
        // Linear search by exact name; a sprite name that matches no recipe counts as not drawn.
        for (const engine::SpriteRecipe& r : engine::SpriteRecipes())
            if (r.name == name) return true;
        return false;
    };
    for (AgentType type : kUnitAgentTypes)
        EXPECT_TRUE(drawn(icons.GetSprite(AgentSideType::Friendly, type))) << ToString(type);
    for (AgentType type : kEnemyAgentTypes)
        EXPECT_TRUE(drawn(icons.GetSprite(AgentSideType::Enemy, type))) << ToString(type);
    for (ObstacleType type : kObstacleTypes) EXPECT_TRUE(drawn(ObstacleIconsMap::Instance().GetSprite(type)));
    EXPECT_TRUE(drawn(DefenderIconsMap::Instance().GetSprite(DefenderType::Mortar)));
    for (AgentType type : kUnitAgentTypes) {
        // The template name is the side's folder plus the kind's own name, so renaming a kind
        // means renaming its template file and its table entry as well. On the enemy side, ArcherB
        // must map to "enemies/ArcherB".
        EXPECT_EQ(links.UnitTemplateMap().at(type), "units/" + std::string(ToString(type)));
        EXPECT_FALSE(icons.GetSprite(AgentSideType::Friendly, type).empty());
        EXPECT_GT(UnitDataProvider::Instance().Get(type).Radius(), 0);
    }
    for (AgentType type : kEnemyAgentTypes) {
        EXPECT_EQ(links.EnemyTemplateMap().at(type), "enemies/" + std::string(ToString(type)));
        // A kind that fights on both sides needs two different icons, so a lookup that ignored the
        // side would fail here.
        EXPECT_NE(icons.GetSprite(AgentSideType::Enemy, type),
                  icons.GetSprite(AgentSideType::Friendly, type));
    }
    // Spear is a unit kind with no enemy icon. The lookup has to throw rather than fall back to
    // the friendly one.
    EXPECT_THROW(icons.GetSprite(AgentSideType::Enemy, AgentType::Spear), engine::KeyNotFoundError);
    // The enemy unlock window announces only kinds that waves can field, each with its icon.
    const GameBalanceConfig balance = game::LoadGameBalanceConfig((RealContent() / "balance.json").string());
    for (const UnlockElement& entry : balance.EnemiesUnlocker().UnlockList()) {
        EXPECT_NE(std::find(kEnemyAgentTypes.begin(), kEnemyAgentTypes.end(), entry.AgentType()),
                  kEnemyAgentTypes.end())
            << ToString(entry.AgentType()) << " at level " << entry.Level();
        EXPECT_NO_THROW(icons.GetSprite(AgentSideType::Enemy, entry.AgentType()))
            << ToString(entry.AgentType());
    }
    for (ObstacleType type : kObstacleTypes) {
        EXPECT_TRUE(ObstacleLinksMap::Instance().TemplateMap().count(type));
        EXPECT_FALSE(ObstacleIconsMap::Instance().GetSprite(type).empty());
        EXPECT_GT(ObstacleDataProvider::Instance().Get(type).Radius(), 0);
    }
    EXPECT_EQ(DefenderLinksMap::Instance().TemplateMap().at(DefenderType::Mortar), "defenders/Mortar");
    EXPECT_FALSE(DefenderIconsMap::Instance().GetSprite(DefenderType::Mortar).empty());
    EXPECT_NO_THROW(DefenderDataProvider::Instance().Get(DefenderType::Mortar));
    // The cast makes a value with no entry in the icon table, which must raise an error instead of
    // returning some default sprite.
    EXPECT_THROW(DefenderIconsMap::Instance().GetSprite(static_cast<DefenderType>(3)),
                 engine::KeyNotFoundError);
}

// Walks the unit kinds and expects ForEnemy to succeed for exactly those that are also in
// kEnemyAgentTypes. Adding a kind to the list without giving it an enemy brain, or the other way
// round, fails here.
TEST(EntityConfigAssetsTest, EnemyKindsAreTheOnesWithAnEnemyBrain) {
    for (AgentType type : kUnitAgentTypes) {
        const bool listed =
            std::find(kEnemyAgentTypes.begin(), kEnemyAgentTypes.end(), type) != kEnemyAgentTypes.end();
        if (listed)
            EXPECT_NO_THROW(AgentBrainTable::ForEnemy(type)) << ToString(type);
        else
            EXPECT_THROW(AgentBrainTable::ForEnemy(type), engine::ArgumentOutOfRangeError) << ToString(type);
    }
    // A number outside the listed kinds gets the same error as a kind that has no enemy brain.
    EXPECT_THROW(AgentBrainTable::ForEnemy(static_cast<AgentType>(6)), engine::ArgumentOutOfRangeError);
}

// A copy of the real content with one fault put in.
struct BrokenContentCase {
    // Label put on each failure message, so the case can be told from the others in the loop.
    const char* name;
    // Receives the root of the temporary copy and runs before the content root is pointed there.
    std::function<void(const fs::path& root)> breakIt;
    // Asks for the one shared table under test. It is called twice: it must throw on the damaged
    // copy and succeed on the repaired one.
    std::function<void()> load;
    // Searched for in the full error text.
    const char* file;
    // Searched for within the error's JSON path, so a longer path that contains it passes too.
    const char* path;
    // Searched for in the full error text: the kind, the template or the rule that the message has
    // to name.
    const char* mentions;
};

// The entity tables and templates of the real content, copied under `root`.
void CopyEntityContent(const fs::path& root) {
    // Clearing first lets the same call serve as the repair step: an edited file is replaced, and
    // fs::copy without an overwrite option would report an error on files already there. On a
    // fresh directory remove_all finds nothing and does no harm. Only these two folders are
    // copied, so a case's load must not need anything else.
    fs::remove_all(root / "entities");
    fs::remove_all(root / "templates");
    fs::copy(RealContent() / "entities", root / "entities", fs::copy_options::recursive);
    fs::copy(RealContent() / "templates", root / "templates", fs::copy_options::recursive);
}

// Parses the whole file, lets `edit` change the document in place and writes it back. Invalid JSON
// throws from parse, before any table is loaded.
void EditJson(const fs::path& file, const std::function<void(nlohmann::json&)>& edit) {
    nlohmann::json json = nlohmann::json::parse(testsupport::ReadFile(file));
    edit(json);
    testsupport::WriteFile(file, json.dump(2));
}

TEST(EntityConfigAssetsTest, BrokenContentFailsOnLoadNamingTheFileThePathAndTheType) {
    const std::vector<BrokenContentCase> cases = {
        {"unit kind without a template",
         [](const fs::path& r) {
             // The map itself stays in place and only one entry is gone, so the expected path
             // stops at the map and the missing kind has to appear in the message.
             EditJson(r / "entities/entity_links.json",
                      [](auto& j) { j["_unitTemplateMap"].erase("Spear"); });
         },
         [] { EntityLinksMap::Instance(); }, "entity_links.json", "/_unitTemplateMap", "Spear"},
        {"template file missing", [](const fs::path& r) { fs::remove(r / "templates/enemies/ArcherB.json"); },
         [] { EntityLinksMap::Instance(); }, "entity_links.json", "/_enemyTemplateMap/ArcherB",
         "templates/enemies/ArcherB.json"},
        {"enemy kind that has no enemy brain",
         [](const fs::path& r) {
             // The entry is added under a kind that is not fielded as an enemy, so here the
             // expected path goes down to the entry itself.
             EditJson(r / "entities/entity_links.json",
                      [](auto& j) { j["_enemyTemplateMap"]["BerserkA"] = "units/BerserkA"; });
         },
         [] { EntityLinksMap::Instance(); }, "entity_links.json", "/_enemyTemplateMap/BerserkA", "BerserkA"},
        {"template name leaving the content folder",
         [](const fs::path& r) {
             // Templates are found at templates/<name>.json, so this name would climb out of that
             // folder to a file in the content root.
             EditJson(r / "entities/obstacle_links.json",
                      [](auto& j) { j["templateMap"]["Fence"] = "../balance"; });
         },
         [] { ObstacleLinksMap::Instance(); }, "obstacle_links.json", "/templateMap/Fence", "../balance"},
        {"unknown kind",
         [](const fs::path& r) {
             // The template named is the one the real Mortar uses, which leaves the unknown key as
             // the only fault.
             EditJson(r / "entities/defender_links.json",
                      [](auto& j) { j["templateMap"]["Catapult"] = "defenders/Mortar"; });
         },
         [] { DefenderLinksMap::Instance(); }, "defender_links.json", "/templateMap/Catapult", "Mortar"},
        {"icon missing",
         [](const fs::path& r) {
             EditJson(r / "entities/entity_icons.json", [](auto& j) { j["_enemyIconMap"].erase("MeleeB"); });
         },
         [] { EntityIconsMap::Instance(); }, "entity_icons.json", "/_enemyIconMap", "MeleeB"},
        {"negative radius",
         [](const fs::path& r) {
             // A radius must be greater than 0, and the error has to lead down to the single
             // field, not just to the ArcherA entry.
             EditJson(r / "entities/unit_data.json",
                      [](auto& j) { j["_dataMap"]["ArcherA"]["_radius"] = -1; });
         },
         [] { UnitDataProvider::Instance(); }, "unit_data.json", "/_dataMap/ArcherA/_radius",
         "greater than 0"},
        {"data file missing", [](const fs::path& r) { fs::remove(r / "entities/unit_data.json"); },
         [] { UnitDataProvider::Instance(); }, "unit_data.json", "", "cannot open"},
    };
    for (const BrokenContentCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the scope, so it is destroyed after it: the old content root is back in
        // place before the temporary directory object goes.
        testsupport::TempDir dir;
        CopyEntityContent(dir.Path());
        // The damage is done before the scope opens. The scope's constructor drops the shared
        // instances, so the load below reads the damaged files.
        c.breakIt(dir.Path());
        ContentRootScope scope(dir.Path());
        try {
            c.load();
            // Reached only if the load did not throw. An exception of another type is not caught
            // here and would end the test with the remaining cases not run.
            ADD_FAILURE() << "loaded";
        } catch (const engine::ContentError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.file), std::string::npos) << what;
            EXPECT_NE(e.Path().find(c.path), std::string::npos) << what;
            EXPECT_NE(what.find(c.mentions), std::string::npos) << what;
        }
        // Nothing was kept: repairing the file and asking again works.
        CopyEntityContent(dir.Path());
        // No reset happens between the two loads, so this passes only if the failed one left
        // nothing behind that blocks a fresh read.
        EXPECT_NO_THROW(c.load());
    }
}

}  // namespace
