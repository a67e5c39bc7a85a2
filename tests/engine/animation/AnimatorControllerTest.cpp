/*
 * Checks that a controller loads with its names resolved to indices, and that faulty content is
 * refused with an error saying where the fault lies. The table test applies one edit at a time to
 * a valid controller, loads it through FromJson and compares the ContentError's file, path and
 * message. The file tests go through LoadFile instead, with the good and the truncated JSON
 * written to a temporary directory.
 */
#include "engine/animation/AnimatorController.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Errors.h"
#include "tests/engine/animation/AnimationFixture.h"
#include "tests/support/TempDir.h"

using engine::AnimatorController;
using engine::ContentError;
using engine::HashName;

TEST(AnimatorController, LoadsAndResolvesNamesOnce) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir.Path() / "melee.json", animtest::BaseController().dump());
    auto c = AnimatorController::LoadFile(dir / "melee.json");
    ASSERT_EQ(c->States().size(), 5u);
    EXPECT_EQ(c->States()[c->DefaultState()].name, "Idle");
    // Indices follow the order in the file: Walk is the third state and MovementSpeed the third
    // parameter. A name with the "Base Layer." prefix finds the same state, and an unknown name
    // gives -1.
    EXPECT_EQ(c->FindState(HashName("Walk")), 2);
    EXPECT_EQ(c->FindState(HashName("Base Layer.Walk")), 2);
    EXPECT_EQ(c->FindParameter(HashName("MovementSpeed")), 2);
    EXPECT_EQ(c->FindParameter(HashName("Nope")), -1);
    // Events are kept sorted by time whatever the file order.
    const auto& idle = c->Clips()[0];
    // A clip owns a run of eventCount entries in the shared table, starting at firstEvent. The
    // file lists C, A, B, so sorting puts A at offset 0 and C at offset 2.
    ASSERT_EQ(idle.eventCount, 3u);
    EXPECT_EQ(c->Events()[idle.firstEvent].nameText, "A");
    EXPECT_EQ(c->Events()[idle.firstEvent + 2].nameText, "C");
    EXPECT_EQ(c->AnyStateTransitionCount(), 1u);
}

// One fault to inject: edit changes a valid controller, path is the full JSON pointer the error
// must give, and problem is a piece of text its message must contain.
struct BadCase {
    const char* what;
    std::function<void(nlohmann::json&)> edit;
    const char* path;
    const char* problem;
};

TEST(AnimatorController, BadFilesNameTheFileAndThePath) {
    const BadCase cases[] = {
        {"unknown target state", [](auto& j) { j["states"][1]["transitions"][0]["to"] = "Idel"; },
         "/states/1/transitions/0/to", "unknown state \"Idel\""},
        {"unknown default state", [](auto& j) { j["defaultState"] = "Run"; }, "/defaultState",
         "unknown state"},
        {"unknown any-state target", [](auto& j) { j["anyState"][0]["to"] = "Dead"; }, "/anyState/0/to",
         "unknown state"},
        {"unknown clip", [](auto& j) { j["states"][2]["clip"] = "Run"; }, "/states/2/clip",
         "unknown clip \"Run\""},
        {"unknown parameter",
         [](auto& j) { j["states"][0]["transitions"][1]["conditions"][0]["parameter"] = "Speed"; },
         "/states/0/transitions/1/conditions/0/parameter", "unknown parameter \"Speed\""},
        {"unknown speed parameter", [](auto& j) { j["states"][2]["speedParameter"] = "Sped"; },
         "/states/2/speedParameter", "unknown parameter"},
        {"bool compared as float",
         [](auto& j) {
             j["anyState"][0]["conditions"][0] = {{"parameter", "IsDead"}, {"greater", 1}};
         },
         "/anyState/0/conditions/0", "needs exactly \"equals\""},
        {"event after the clip's end", [](auto& j) { j["clips"][1]["events"][0]["time"] = 1.5; },
         "/clips/1/events/0/time", "expected a number in"},
        {"typo in a field", [](auto& j) { j["states"][0]["transitons"] = nlohmann::json::array(); },
         "/states/0/transitons", "unknown field"},
        {"duplicate state", [](auto& j) { j["states"][3]["name"] = "Walk"; }, "/states/3/name",
         "duplicate state"},
        {"transition that never waits",
         [](auto& j) {
             // Death has no transitions in the base controller. The nested braces make an array
             // holding one object, so the error points at element 0.
             j["states"][4]["transitions"] = {{{"to", "Idle"}}};
         },
         "/states/4/transitions/0", "needs conditions or an exit time"},
        {"zero-length clip", [](auto& j) { j["clips"][3]["length"] = 0; }, "/clips/3/length",
         "expected a number in"},
        {"no states", [](auto& j) { j["states"] = nlohmann::json::array(); }, "/states",
         "at least one state"},
        {"track keys out of order",
         [](auto& j) {
             // Both key times lie within Walk's 0.5 s, so their order is the sole fault. The path
             // ends at the second key's time: key 1, element 0.
             j["clips"][2]["tracks"] =
                 nlohmann::json::parse(R"([{"node": "Leg", "rotation": [[0.3, 0, 0, 0], [0.1, 1, 0, 0]]}])");
         },
         "/clips/2/tracks/0/rotation/1/0", "ascend"},
        {"track key past the clip's end",
         [](auto& j) {
             j["clips"][2]["tracks"] =
                 nlohmann::json::parse(R"([{"node": "Leg", "position": [[0.6, 0, 0, 0]]}])");
         },
         "/clips/2/tracks/0/position/0/0", "expected a number in"},
        {"alpha key of the wrong width",
         [](auto& j) {
             j["clips"][2]["tracks"] = nlohmann::json::parse(R"([{"node": ".", "alpha": [[0, 1, 1]]}])");
         },
         "/clips/2/tracks/0/alpha/0", "expected [time, alpha]"},
        {"track that animates nothing",
         [](auto& j) { j["clips"][2]["tracks"] = nlohmann::json::parse(R"([{"node": "Leg"}])"); },
         "/clips/2/tracks/0", "a track needs"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new copy per case keeps one case's edit from leaking into the next.
        nlohmann::json j = animtest::BaseController();
        c.edit(j);
        try {
            AnimatorController::FromJson(j, "content/animation/melee.json");
            // Reached when FromJson accepts the faulty content, which would otherwise pass
            // unnoticed.
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.File(), "content/animation/melee.json");
            EXPECT_EQ(e.Path(), c.path);
            EXPECT_NE(std::string(e.what()).find(std::string("content/animation/melee.json: ") + c.path),
                      std::string::npos)
                << e.what();
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
        }
    }
}

TEST(AnimatorController, MissingOrBrokenFileIsAContentError) {
    testsupport::TempDir dir;
    EXPECT_THROW(AnimatorController::LoadFile(dir / "none.json"), ContentError);
    // Cut off inside an array, so JSON parsing itself fails. LoadFile has to report that as a
    // ContentError naming the file, since another exception type would escape the catch below.
    testsupport::WriteFile(dir.Path() / "broken.json", "{\"states\": [");
    try {
        AnimatorController::LoadFile(dir / "broken.json");
        ADD_FAILURE();
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("broken.json"), std::string::npos);
    }
}
