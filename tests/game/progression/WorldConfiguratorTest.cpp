/*
 * Checks how a level picks the environment for its season and road layout. Level builds a JSON
 * template with a configurator and three environment providers, and the fixture instantiates it
 * through the runtime's template library, so links between nodes are resolved from paths as in a
 * real level. UpdateLinks only makes the choice, while SetCurrent also shows the chosen parts and
 * hides the rest. A season without a provider already fails the load.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/runtime/Runtime.h"
#include "engine/runtime/TemplateLibrary.h"
#include "game/GameComponents.h"
#include "game/gameplay/obstacles/Shelter.h"
#include "game/progression/WorldConfigurator.h"

namespace {

// A level dressed twice (Summer, Winter), each with a Shelter, scenery and two road layouts.
nlohmann::json Level(const char* season, const char* layout, const char* firstProviders = nullptr) {
    // Makes one provider node. Its links are paths from the level's root, so they start with the
    // provider's own name. The node Winter2 also declares the season Winter, which gives the tests
    // two candidates for one season. YRoad owns two objects, so showing it must switch on both.
    auto provider = [](const char* name) {
        std::string n = name;
        return nlohmann::json{
            {"name", n},
            {"components",
             {{{"type", "EnvironmentProvider"},
               {"_globalType", n == "Winter2" ? "Winter" : n},
               {"_shelter", n + "/Shelter"},
               {"_container", n + "/Scenery"},
               {"_variants",
                {{{"_type", "DirectRoad"}, {"_objects", {n + "/Roads/Direct"}}},
                 {{"_type", "YRoad"}, {"_objects", {n + "/Roads/Y", n + "/Roads/YSign"}}}}}}}},
            {"children",
             {{{"name", "Shelter"},
               {"components", {{{"type", "Health"}}, {{"type", "Shelter"}, {"_health", n + "/Shelter"}}}}},
              {{"name", "Scenery"}},
              {{"name", "Roads"},
               {"children", {{{"name", "Direct"}}, {{"name", "Y"}}, {{"name", "YSign"}}}}}}}};
    };
    // Only the providers listed here can be chosen. Winter2 is always a child of the level but
    // takes part only when a test passes it as the first entry.
    nlohmann::json providers = firstProviders ? nlohmann::json{firstProviders, "Summer", "Winter"}
                                              : nlohmann::json{"Summer", "Winter"};
    return {{"name", "Level"},
            {"components",
             {{{"type", "WorldConfigurator"},
               {"_globalType", season},
               {"_variantType", layout},
               {"_providers", providers}}}},
            {"children", {provider("Summer"), provider("Winter"), provider("Winter2")}}};
}

class WorldConfiguratorTest : public ::testing::Test {
protected:
    // The template names its components by type, so the types must be registered before a level is
    // loaded.
    void SetUp() override { game::RegisterGameComponents(); }
    engine::Node& Load(nlohmann::json level) {
        auto& lib = rt.Service<engine::TemplateLibrary>();
        // The last argument is the source name that appears at the start of a content error.
        lib.Add("level", std::move(level), "levels/test.json");
        return lib.Instantiate("level", scene, {}, engine::Quaternion::Identity());
    }
    engine::Runtime rt;
    // Must stay below the runtime, since members are initialised in order and this reference comes
    // from it.
    engine::Scene& scene = rt.Scenes().CreateScene("Level");
};

// Asks for the state in the hierarchy, so a node also counts as hidden when only a parent is
// switched off. The path must exist, because the result of Find is used unchecked.
bool Active(engine::Node& level, const char* path) {
    return level.Find(path)->ActiveInHierarchy();
}

}  // namespace

TEST_F(WorldConfiguratorTest, UpdateLinksPicksTheSeasonsShelterAndLayoutWithoutShowingAnything) {
    engine::Node& level = Load(Level("Winter", "YRoad", "Winter2"));
    auto& world = *level.GetComponent<WorldConfigurator>();
    world.UpdateLinks();
    // Two providers for Winter: the first in the list wins.
    EXPECT_EQ(&world.CurrentShelter(),
              level.Find("Winter2/Shelter")->GetComponent<Gameplay::Entities::Shelter>());
    ASSERT_NE(world.CurrentEnvironmentVariant(), nullptr);
    EXPECT_EQ(world.CurrentEnvironmentVariant()->Type(), EnvironmentVariantType::YRoad);
    EXPECT_TRUE(Active(level, "Summer/Shelter"));  // nothing is shown or hidden
    EXPECT_TRUE(Active(level, "Summer/Roads/Direct"));
}

TEST_F(WorldConfiguratorTest, SetCurrentShowsOnlyTheChosenSeasonAndLayout) {
    engine::Node& level = Load(Level("Winter", "YRoad"));
    auto& world = *level.GetComponent<WorldConfigurator>();
    // Called without UpdateLinks before it: the shelter check below shows that SetCurrent makes
    // the choice itself.
    world.SetCurrent();
    // Summer/Roads/Y has the wanted layout but the wrong season, and Winter/Roads/Direct the
    // reverse. Both must be hidden.
    for (const char* hidden :
         {"Summer/Shelter", "Summer/Scenery", "Summer/Roads/Y", "Summer/Roads/Direct", "Winter/Roads/Direct"})
        EXPECT_FALSE(Active(level, hidden)) << hidden;
    for (const char* shown : {"Winter/Shelter", "Winter/Scenery", "Winter/Roads/Y", "Winter/Roads/YSign"})
        EXPECT_TRUE(Active(level, shown)) << shown;
    EXPECT_EQ(&world.CurrentShelter(),
              level.Find("Winter/Shelter")->GetComponent<Gameplay::Entities::Shelter>());
}

TEST_F(WorldConfiguratorTest, AMissingLayoutLeavesTheVariantEmptyAndAMissingSeasonFailsTheLoad) {
    // Neither layout in the template is CrossRoad, yet the season still matches, so the shelter is
    // found and only the variant stays null.
    nlohmann::json level = Level("Summer", "CrossRoad");
    engine::Node& loaded = Load(level);
    auto& world = *loaded.GetComponent<WorldConfigurator>();
    world.UpdateLinks();
    EXPECT_EQ(world.CurrentEnvironmentVariant(), nullptr);
    EXPECT_EQ(&world.CurrentShelter(),
              loaded.Find("Summer/Shelter")->GetComponent<Gameplay::Entities::Shelter>());

    // The first load took a copy, so the same JSON can be altered and loaded again. The level
    // still asks for Summer but now lists only Winter.
    level["components"][0]["_providers"] = {"Winter"};
    try {
        Load(level);
        FAIL() << "a level without its season loaded";
    } catch (const engine::ContentError& e) {
        EXPECT_STREQ(
            e.what(),
            "levels/test.json: /components/0/_providers: no environment provider for the season Summer");
    }
}
