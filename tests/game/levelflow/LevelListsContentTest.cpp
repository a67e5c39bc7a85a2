// The level lists as a designer edits them: every broken field names its file and JSON path, and
// the program refuses to start on one without touching the saved progress.
#include <gtest/gtest.h>

#include "engine/core/Errors.h"
#include "engine/runtime/Runtime.h"
#include "game/GameComponents.h"
#include "game/content/ContentRoot.h"
#include "game/content/LevelListsLoader.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace {

// One fault to try: the text replaces the whole of the named file, and the expected string must
// occur somewhere in the error message. The broken file and the file blamed can differ. In the
// last case level02.json lacks its components, and the message points at the entry in
// levels/templates.json that refers to it.
struct Case {
    const char* file;  // relative to the content folder
    const char* text;
    const char* expected;  // "<file>: <path>: <problem>" tail
};

// Faults are written to disk, so each test gets its own copy of the content folder, and the
// content root, which is global to the process, points at that copy while the test runs.
class LevelListsContent : public ::testing::Test {
protected:
    void SetUp() override {
        runtime_ = std::make_unique<engine::Runtime>();
        game::RegisterGameComponents();
        // Must be read before SetContentRoot below replaces it, as TearDown has no other way to
        // get the old root back.
        previous_ = game::ContentRoot();
        content_ = dir_.Path() / "content";
        // The recursive copy creates the target folder itself. Without the copy, the cases would
        // overwrite the content in the source tree.
        std::filesystem::copy(testsupport::SourceDir() / "content", content_,
                              std::filesystem::copy_options::recursive);
        game::SetContentRoot(content_);
    }
    // Runs after failed expectations too, so a failing test doesn't leave later tests in the
    // process with a root inside its own temporary folder.
    void TearDown() override { game::SetContentRoot(previous_); }

    // Breaks one file, then loads both lists, scenes first. A fault in the scenes list ends the
    // attempt before the templates are read, so a templates case is reached only while the scenes
    // list is good.
    std::string ErrorOf(const Case& c) {
        testsupport::WriteFile(content_ / c.file, c.text);
        try {
            game::LoadScenesContainer(game::ContentFile(game::kScenesContainerFile));
            game::LoadTemplatesContainer(game::ContentFile(game::kTemplatesContainerFile));
        } catch (const engine::ContentError& e) {
            return e.what();
        }
        // Matches none of the expected strings, so a fault that loads without complaint fails its
        // case.
        return "no error";
    }

    testsupport::TempDir dir_;
    std::filesystem::path content_, previous_;
    // Declared last and so destroyed first, while the temporary folder object still exists.
    std::unique_ptr<engine::Runtime> runtime_;
};

TEST_F(LevelListsContent, TheShippedListsLoad) {
    auto scenes = game::LoadScenesContainer(game::ContentFile(game::kScenesContainerFile));
    auto templates = game::LoadTemplatesContainer(game::ContentFile(game::kTemplatesContainerFile));
    EXPECT_GE(scenes._allScenes.size(), 1u);
    // Both level managers store progress as an index into their own list, so the two lists are
    // held to the same length.
    EXPECT_EQ(templates.levels.size(), scenes._allScenes.size());
}

// All cases share one content folder, so each must leave it as it found it. Indices in the
// expected paths count from zero: with two templates named "A", the second is reported at
// /levels/1/name.
TEST_F(LevelListsContent, EveryFaultNamesTheFileAndThePath) {
    const Case cases[] = {
        {"levels/scenes.json", "{ nope", "levels/scenes.json: /: not valid JSON"},
        {"levels/scenes.json", R"({"isDebug": 1, "debugSceneLevel": "", "scenes": []})",
         "levels/scenes.json: /isDebug: expected"},
        {"levels/scenes.json", R"({"isDebug": false, "debugSceneLevel": "", "scenes": []})",
         "levels/scenes.json: /scenes: expected at least one level scene"},
        {"levels/scenes.json",
         R"({"isDebug": false, "debugSceneLevel": "", "scenes": [{"path": "scenes/none.json", "name": "X"}]})",
         "levels/scenes.json: /scenes/0/path: no such file"},
        {"levels/scenes.json",
         R"({"isDebug": false, "debugSceneLevel": "", "scenes": [{"path": "../balance.json", "name": "X"}]})",
         "levels/scenes.json: /scenes/0/path: expected a path inside the content folder"},
        {"levels/scenes.json",
         R"({"isDebug": false, "debugSceneLevel": "", "scenes": [{"path": "scenes/start.json", "name": "X"}]})",
         "levels/scenes.json: /scenes/0/path: the scene"},
        {"levels/scenes.json",
         R"({"isDebug": true, "debugSceneLevel": "scenes/levels/nine.json", "scenes": [{"path": "scenes/levels/level01.json", "name": "L"}]})",
         "levels/scenes.json: /debugSceneLevel: no level scene"},
        {"levels/scenes.json",
         R"({"isDebug": false, "debugSceneLevel": "", "scenes": [{"path": "scenes/levels/level01.json", "name": "L", "extra": 1}]})",
         "levels/scenes.json: /scenes/0/extra: unknown field"},
        {"levels/templates.json",
         R"({"isDebug": false, "debugLevel": null, "levels": [{"name": "", "file": "levels/templates/level01.json"}]})",
         "levels/templates.json: /levels/0/name: expected a non-empty string"},
        {"levels/templates.json",
         R"({"isDebug": true, "debugLevel": null, "levels": [{"name": "A", "file": "levels/templates/level01.json"}]})",
         "levels/templates.json: /debugLevel: a debug run needs a debug level"},
        {"levels/templates.json",
         R"({"isDebug": false, "debugLevel": null, "levels": [{"name": "A", "file": "levels/templates/level01.json"}, {"name": "A", "file": "levels/templates/level02.json"}]})",
         "levels/templates.json: /levels/1/name: the name \"A\" is already used"},
        {"levels/templates/level02.json",
         R"({"name": "Level02", "components": [{"type": "Level", "_unitsNavMeshSurface": 3}]})",
         "levels/templates/level02.json: /components/0/_unitsNavMeshSurface: expected a string"},
        {"levels/templates/level02.json", R"({"name": "Level02"})",
         "levels/templates.json: /levels/1/file: the template"},
    };
    for (const Case& c : cases) {
        // Read before ErrorOf overwrites the file.
        const std::string before = testsupport::ReadFile(content_ / c.file);
        std::string error = ErrorOf(c);
        // A substring match, which is why several expected strings can stop short, such as
        // "/isDebug: expected".
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.file << " -> " << error;
        // Without this, the faults in scenes.json would remain and hide those of the templates
        // cases further down. The check above is an EXPECT, so the file is put back after a
        // mismatch too.
        testsupport::WriteFile(content_ / c.file, before);
    }
}

// ---- the program ------------------------------------------------------------------------------

testsupport::ProgramResult Program(const std::string& args) {
    return testsupport::RunProgram(SHELTERLINE_BINARY, args);
}

// Runs the built program twice, with a separate data folder for each run: "d" for the good start
// and "b" for the refused one. The last check depends on that, since a shared folder would already
// exist after the first run.
TEST(LevelBoot, TheRealGameLoadsItsSavedLevelAndABrokenLevelListStopsIt) {
    testsupport::TempDir dir;
    testsupport::ProgramResult ok =
        Program("--headless --frames 600 --data-dir '" + (dir.Path() / "d").string() + "'");
    EXPECT_EQ(ok.code, 0) << ok.output;
    // The level number shown counts from one and the index from zero, so a fresh data folder gives
    // level 1 at index 0.
    EXPECT_NE(ok.output.find("Level 1 loaded: 'Level01' (index 0)"), std::string::npos) << ok.output;

    std::filesystem::path content = dir.Path() / "content";
    std::filesystem::copy(testsupport::SourceDir() / "content", content,
                          std::filesystem::copy_options::recursive);
    // The list is empty and debugLevel is left out as well; the error expected below is the one
    // for the empty list.
    testsupport::WriteFile(content / "levels" / "templates.json", R"({"isDebug": false, "levels": []})");
    testsupport::ProgramResult broken = Program("--headless --frames 60 --content '" + content.string() +
                                                "' --data-dir '" + (dir.Path() / "b").string() + "'");
    EXPECT_EQ(broken.code, 2);
    EXPECT_NE(broken.output.find("levels/templates.json: /levels: expected at least one level template"),
              std::string::npos)
        << broken.output;
    // The test never creates "b" itself, so if it exists, the program made it before rejecting the
    // content.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "b"))
        << "the content is read and checked before the player's data folder is touched";
}

}  // namespace
