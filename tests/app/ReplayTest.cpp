// --record then --replay reproduces a run; a replay that cannot reproduce its run touches nothing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/storage/KeyValueStore.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace {

using testsupport::Quote;

// The tests record a headless run into a JSON file, then start a second process that replays the
// file, as it was or edited, into a data folder of its own. A faithful replay is judged by equal
// printed lines and equal saved values, a refused one by code 2, its message and a data folder
// that never appears. The recording has to succeed before its file is used, so each test asserts
// that first. Read and Write work in binary mode, so the text passes through unchanged.
std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The temporary stream closes at the end of the statement, so the text is in the file before a
// child process opens it. Opening also empties an existing file, which lets several cases reuse
// one name.
void Write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// Every saved value, key and bytes. (The analytics tables in the same file hold wall-clock times
// and the device id, which no replay can reproduce.)
std::string SavedValues(const std::filesystem::path& file) {
    engine::KeyValueStore store(file);
    std::string all;
    for (const std::string& key : store.Keys()) all += key + "=" + store.GetString(key) + "\n";
    return all;
}

// A headless run without input, recorded into dir/name: a valid file for this build to edit.
bool RecordEmptyRun(const std::filesystem::path& dir, int frames, const std::string& name) {
    // Saves into rec, a folder that no replay here uses, so a later check that a data folder is
    // absent is not spoiled by the recording. The result is returned because a gtest ASSERT cannot
    // be used in a function that returns a value.
    return testsupport::RunProgram(SHELTERLINE_BINARY, "--headless --frames " + std::to_string(frames) +
                                                           " --record " + Quote(dir / name) + " --data-dir " +
                                                           Quote(dir / "rec"))
               .code == 0;
}

std::string HashLines(const std::string& output) {
    return testsupport::LinesStartingWith(output, {"frame "});
}

// Runs with `args`, recording into dir/run.json and saving into dir/a, then replays that file
// (with `replayArgs`) into dir/b.
struct RecordedRun {
    testsupport::ProgramResult recorded, replayed;
};
RecordedRun RecordThenReplay(const testsupport::TempDir& dir, const std::string& args,
                             const std::string& replayArgs = "") {
    const auto file = Quote(dir.Path() / "run.json");
    RecordedRun run;
    run.recorded = testsupport::RunProgram(
        SHELTERLINE_BINARY, args + " --record " + file + " --data-dir " + Quote(dir.Path() / "a"));
    // After a failed recording there is nothing to replay, and replayed keeps its default value.
    // Callers must check recorded.code before they read anything from replayed.
    if (run.recorded.code == 0)
        run.replayed = testsupport::RunProgram(
            SHELTERLINE_BINARY, replayArgs + " --replay " + file + " --data-dir " + Quote(dir.Path() / "b"));
    return run;
}

TEST(Replay, ARecordedRunReplaysToTheSameStatesAndTheSameStore) {
    testsupport::TempDir dir;
    // The replay is given only --hash-every, so seed 7 and the 120 frames have to come from the
    // file.
    const auto [recorded, replayed] =
        RecordThenReplay(dir, "--headless --frames 120 --hash-every 40 --seed 7", "--hash-every 40");
    ASSERT_EQ(recorded.code, 0) << recorded.output;
    const nlohmann::json file = nlohmann::json::parse(Read(dir.Path() / "run.json"));
    EXPECT_EQ(file["seed"], 7);
    EXPECT_EQ(file["frames"], 120);
    EXPECT_EQ(file["version"], SHELTERLINE_VERSION);

    ASSERT_EQ(replayed.code, 0) << replayed.output;
    EXPECT_EQ(HashLines(replayed.output), HashLines(recorded.output));
    // Two outputs without any hash line would also compare equal; this makes sure that the last
    // one, for frame 120, was there. The check for non-empty saved values below does the same for
    // the store.
    EXPECT_NE(HashLines(recorded.output).find("frame 120 hash "), std::string::npos) << recorded.output;
    const std::string saved = SavedValues(dir.Path() / "a" / "progress.db");
    EXPECT_NE(saved, "");
    EXPECT_EQ(SavedValues(dir.Path() / "b" / "progress.db"), saved);
}

// The autoplayer's pointer is what gets recorded; the replay plays it back without the autoplayer
// and prints the same level results, which come from the game itself.
TEST(Replay, AnAutoplayRunReplaysToTheSameLevelLinesAndTheSameStore) {
    testsupport::TempDir dir;
    const auto [recorded, replayed] = RecordThenReplay(dir, "--headless --autoplay --levels 2 --seed 3");
    ASSERT_EQ(recorded.code, 0) << recorded.output;
    const std::string lines = testsupport::LinesStartingWith(recorded.output, {"level ", "summary: "});
    // Stops here if the recorded run did not finish both levels, as comparing two incomplete
    // outputs would prove little.
    ASSERT_NE(lines.find("summary: 2 levels"), std::string::npos) << recorded.output;

    ASSERT_EQ(replayed.code, 0) << replayed.output;
    EXPECT_EQ(testsupport::LinesStartingWith(replayed.output, {"level ", "summary: "}), lines);
    EXPECT_EQ(SavedValues(dir.Path() / "b" / "progress.db"), SavedValues(dir.Path() / "a" / "progress.db"));
}

TEST(Replay, AFileThatCannotReproduceItsRunExitsTwoNamingTheProblemAndTouchesNothing) {
    testsupport::TempDir dir;
    ASSERT_TRUE(RecordEmptyRun(dir.Path(), 30, "good.json"));
    const std::string good = Read(dir.Path() / "good.json");
    const nlohmann::json base = nlohmann::json::parse(good);
    // Each edit works on a fresh copy of the good recording, so the changes do not add up and a
    // case is refused for its own reason alone.
    const auto edited = [&](auto edit) {
        nlohmann::json doc = base;
        edit(doc);
        return doc.dump();
    };
    const struct {
        const char* name;
        std::string text;
        const char* message;
    } cases[] = {
        {"truncated", good.substr(0, good.size() / 2), "truncated"},
        {"other version", edited([](nlohmann::json& d) { d["version"] = "0.0.0-other"; }),
         "version 0.0.0-other"},
        {"other content", edited([](nlohmann::json& d) { d["content"] = "0000000000000000"; }),
         "other content"},
        {"out of order", edited([](nlohmann::json& d) {
             // Frames 9 and 3 both lie within the 30 recorded ones, so only their order is wrong.
             d["input"]["events"] = nlohmann::json::parse(
                 R"([{"at": 9, "type": "down", "x": 5, "y": 5}, {"at": 3, "type": "up", "x": 5, "y": 5}])");
         }),
         "time order"},
        {"past the end", edited([](nlohmann::json& d) {
             // Frame 500 lies far beyond the 30 recorded ones, and a single event cannot be out of
             // order.
             d["input"]["events"] = nlohmann::json::parse(R"([{"at": 500, "type": "down", "x": 5, "y": 5}])");
         }),
         "after the last recorded frame"},
        {"negative seed", edited([](nlohmann::json& d) { d["seed"] = -1; }), "seed"},
    };
    for (const auto& c : cases) {
        const auto file = dir.Path() / "bad.json";
        Write(file, c.text);
        // The cases share this folder and none may create it. If one does, the cases after it fail
        // as well, so the first failure is the one to look at.
        const auto data = dir.Path() / "data";
        const auto r = testsupport::RunProgram(SHELTERLINE_BINARY,
                                               "--replay " + Quote(file) + " --data-dir " + Quote(data));
        EXPECT_EQ(r.code, 2) << c.name << ": " << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.name << ": " << r.output;
        EXPECT_FALSE(std::filesystem::exists(data)) << c.name << ": the data folder was touched";
    }
}

TEST(Replay, TapsOnTheBattleButtonsSetTheSavedSpeed) {
    testsupport::TempDir dir;
    // 90 frames leave room after the last event, at frame 52, for the taps to take effect.
    ASSERT_TRUE(RecordEmptyRun(dir.Path(), 90, "run.json"));
    nlohmann::json file = nlohmann::json::parse(Read(dir.Path() / "run.json"));
    // Two taps on the speed button (bottom right, beside the energy gauge), recorded in a 540x960
    // window: x1 -> x2 -> x3.
    file["input"]["screen"] = {540, 960};
    file["input"]["events"] = nlohmann::json::array();
    // Gives down at 30, up at 32, down at 50 and up at 52. The inner loop must put each up right
    // after its down, because a file whose events are out of time order is refused.
    for (int at : {30, 50})
        for (const char* type : {"down", "up"})
            file["input"]["events"].push_back(
                {{"at", at + (type[0] == 'u' ? 2 : 0)}, {"type", type}, {"x", 510}, {"y", 196}});
    Write(dir.Path() / "taps.json", file.dump());
    const auto r =
        testsupport::RunProgram(SHELTERLINE_BINARY, "--replay " + Quote(dir.Path() / "taps.json") +
                                                        " --data-dir " + Quote(dir.Path() / "play"));
    ASSERT_EQ(r.code, 0) << r.output;
    engine::KeyValueStore store(dir.Path() / "play" / "progress.db");
    // Two steps up from speed 1 give 3. A single counted tap would leave 2, so this shows that
    // both were taken.
    EXPECT_EQ(store.GetInt("GameSpeed"), 3);
}

}  // namespace
