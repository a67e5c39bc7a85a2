// A level's waves as a designer writes them: each fault stops the load with the file and the JSON
// path of the faulty value.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Errors.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/TemplateLibrary.h"
#include "game/GameComponents.h"
#include "game/gameplay/waves/EnemyWaveSystem.h"

namespace wavetest {
namespace {

using nlohmann::json;

// Wraps one wave in the smallest level that can hold it. The wave system is the root's first
// component and the wave its first entry, which gives every fault the prefix
// /components/0/_waves/0. Gate carries a spawn point and Rock has no components, so a path can
// name a node that exists but does not fit.
json Level(const json& wave) {
    return {{"name", "Level"},
            {"components", {{{"type", "EnemyWaveSystem"}, {"_waves", {wave}}}}},
            {"children",
             {{{"name", "Gate"}, {"components", {{{"type", "EnemySpawnPoint"}}}}}, {{"name", "Rock"}}}}};
}

// A valid wave from which each fault departs in one field. Its two pickings add up to 2 + 3 = 5
// enemies.
json GoodWave() {
    return {{"_waitingTimeBeforeSpawn", 2},
            {"_intervalToNextWave", 0},
            {"_spawnInterval", 0.5},
            {"_spawnPoint", "Gate"},
            {"_unitPickingType", "Multiple"},
            {"_unitPickings",
             {{{"agentType", "ArcherA"}, {"_count", 2}}, {{"agentType", "MeleeA"}, {"_count", 3}}}}};
}

TEST(WaveContent, EveryFaultNamesTheFileAndThePath) {
    engine::Runtime rt;
    game::RegisterGameComponents();
    auto& templates = rt.Service<engine::TemplateLibrary>();
    // The unchanged wave has to load first: only then can a later failure be put down to the one
    // field that was altered.
    templates.Add("good", Level(GoodWave()), "levels/good.json");
    engine::Node& level = templates.Instantiate("good", rt.Scenes().CreateScene("S"), {}, {});
    const auto& waves = level.GetComponent<Gameplay::EnemyWaveSystem>()->Waves();
    ASSERT_EQ(waves.size(), 1u);
    EXPECT_EQ(waves[0].EnemyCount(), 5);
    EXPECT_EQ(waves[0].UnitPickings()[0].AgentType(), Gameplay::Entities::AgentType::ArcherA);

    // The altered place and the reported path are kept apart because they can differ: switching
    // _unitPickingType to OnlyOne is reported at /_unitPicking, which the wave then lacks.
    struct Fault {
        const char* pointer;  // into the wave
        json value;
        const char* problem;
        // Needed besides a null value, since a field left out and a field holding null give
        // different messages, as the two _spawnPoint cases show.
        bool remove = false;  // the field is left out instead
    };
    const Fault faults[] = {
        {"/_unitPickings/1/_count", -1, "/_unitPickings/1/_count: expected a count of at least 0, got -1"},
        {"/_waitingTimeBeforeSpawn", -1,
         "/_waitingTimeBeforeSpawn: expected a number of seconds of at least 0"},
        {"/_spawnInterval", -0.5, "/_spawnInterval: expected a number of seconds of at least 0"},
        {"/_intervalToNextWave", -2, "/_intervalToNextWave: expected a number of seconds of at least 0"},
        {"/_unitPickings/0/agentType", "Dragon", "/_unitPickings/0/agentType: unknown value \"Dragon\""},
        {"/_unitPickings/0/agentType", "Spear", "/_unitPickings/0/agentType: Spear is no enemy kind"},
        {"/_unitPickings", json::array(), "/_unitPickings: expected at least one picking"},
        {"/_unitPickingType", "OnlyOne", "/_unitPicking: missing field"},
        {"/_spawnPoint", nullptr, "/_spawnPoint: missing field", true},
        {"/_spawnPoint", nullptr, "/_spawnPoint: expected the path of a node"},
        {"/_spawnPoint", "Nowhere", "/_spawnPoint: no node \"Nowhere\""},
        {"/_spawnPoint", "Rock", "/_spawnPoint: node \"Rock\" has no such component"},
        {"/_spawnTime", 1, "/_spawnTime: unknown field"},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.pointer);
        // A fresh copy each round, so faults never add up and hide one another.
        json wave = GoodWave();
        const json::json_pointer pointer(fault.pointer);
        // erase takes a key of the wave itself, so remove suits top-level fields only. Assigning
        // through the pointer also creates a member that is not there yet, which is how
        // /_spawnTime becomes an unknown field.
        if (fault.remove)
            wave.erase(pointer.back());
        else
            wave[pointer] = fault.value;
        // For the first fault this gives "levels/broken.json:
        // /components/0/_waves/0/_unitPickings/1/_count: expected a count of at least 0, got -1".
        const std::string expected =
            std::string("levels/broken.json: /components/0/_waves/0") + fault.problem;
        // Both calls are inside, so the error may come from adding the template or from
        // instantiating it. ADD_FAILURE does not throw, so an accepted fault is reported and the
        // loop goes on to the next one.
        try {
            templates.Add("broken", Level(wave), "levels/broken.json");
            templates.Instantiate("broken", rt.Scenes().CreateScene("T"), {}, {});
            ADD_FAILURE() << "accepted: " << expected;
        } catch (const engine::ContentError& e) {
            // Only the beginning is compared, so a message may say more after the expected text; a
            // shorter one simply compares unequal.
            EXPECT_EQ(std::string(e.what()).substr(0, expected.size()), expected);
        }
    }
}

}  // namespace
}  // namespace wavetest
