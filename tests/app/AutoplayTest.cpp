// The built-in player, run as a script would run it: one line per level from the game's own
// results, a summary, the same JSON in --report, the same output for the same seed, and a store
// that agrees with what the lines say.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "engine/storage/KeyValueStore.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace {

using testsupport::Quote;

// A final newline adds no empty entry: "a\nb\n" gives two lines, which keeps the line count below
// exact.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(Autoplay, ThreeLevelsPrintALineEachAndASummaryTheSameEveryRun) {
    testsupport::TempDir dir;
    std::string first;
    for (const char* run : {"a", "b"}) {
        // Each run gets its own data directory, because progress saved by the first would change
        // where the second starts.
        const auto data = dir.Path() / run;
        const auto report = dir.Path() / (std::string(run) + ".json");
        const auto r = testsupport::RunProgram(
            SHELTERLINE_BINARY, "--headless --autoplay --levels 3 --seed 1 --data-dir " + Quote(data) +
                                    " --report " + Quote(report));
        ASSERT_EQ(r.code, 0) << r.output;
        // Just the level and summary lines are compared between runs; the rest of the output, such
        // as the frame count, is left out.
        const std::string lines = testsupport::LinesStartingWith(r.output, {"level ", "summary: "});
        if (first.empty()) {
            first = lines;
        } else {
            EXPECT_EQ(lines, first) << "same seed, same run";
            // The second run only has to match the first, whose lines have been checked in full by
            // then.
            continue;
        }

        const std::vector<std::string> split = Split(lines);
        // Three level lines and the summary. This is an ASSERT because the code below indexes up
        // to split[3].
        ASSERT_EQ(split.size(), 4u) << r.output;
        const nlohmann::json json = nlohmann::json::parse(testsupport::ReadFile(report));
        ASSERT_EQ(json["levels"].size(), 3u);
        // A fresh store starts at level 1 and only a win raises the expectation: won, lost, won
        // would be levels 1, 2 and 2, leaving 3 as the next.
        int won = 0, expectedLevel = 1;
        for (int i = 0; i < 3; ++i) {
            // The printed line says what the report says.
            const nlohmann::json& level = json["levels"][i];
            const std::string result = level["result"];
            char expected[200];
            // Rebuilds the line from the report's values, so wording, order and the one-decimal
            // rounding must all match the program's own format.
            std::snprintf(expected, sizeof expected,
                          "level %d %s in %.1f s game time, money +%d, units placed %d, enemies %d",
                          level["level"].get<int>(), result.c_str(), level["gameSeconds"].get<double>(),
                          level["money"].get<int>(), level["unitsPlaced"].get<int>(),
                          level["enemiesKilled"].get<int>());
            EXPECT_EQ(split[i], expected);
            EXPECT_EQ(level["level"], expectedLevel) << "a win moves on, a loss plays the level again";
            EXPECT_GT(level["gameSeconds"].get<double>(), 5.0) << "a level lasts its waves";
            EXPECT_GT(level["unitsPlaced"].get<int>(), 0) << "the player drew defenders";
            const bool win = result == "won";
            if (win) {
                EXPECT_EQ(level["enemiesKilled"], level["enemiesSpawned"]) << "a win kills them all";
            }
            won += win ? 1 : 0;
            expectedLevel += win ? 1 : 0;
        }
        EXPECT_GE(won, 1) << "the first levels are meant to be won:\n" << lines;
        // Searching backwards from position 0 makes this a prefix test: the result is 0 only if
        // the line starts with the text. What follows "lost, " is not checked.
        EXPECT_EQ(split[3].rfind("summary: 3 levels, " + std::to_string(won) + " won, " +
                                     std::to_string(3 - won) + " lost, ",
                                 0),
                  0u)
            << split[3];
        EXPECT_EQ(json["summary"]["won"], won);
        // The run has no frame bound; its last line tells the frames it took.
        const std::string ran = testsupport::LinesStartingWith(r.output, {"[info] Ran "});
        int frames = 0;
        // sscanf returns the number of values it read, so 1 means the line was there and held a
        // frame count.
        ASSERT_EQ(std::sscanf(ran.c_str(), "[info] Ran %d frames", &frames), 1) << r.output;
        EXPECT_GT(frames, 0) << ran;
        // Opened after the program has exited, to read what was really saved. By now expectedLevel
        // is the level that would be played next.
        engine::KeyValueStore store(data / "progress.db");
        EXPECT_EQ(store.GetInt("Level"), expectedLevel) << "the saved level is where the lines say";
        // From a fresh install the player follows the tutorial's hand through all three stages.
        std::size_t at = 0;
        for (const char* stage : {"FirstStage", "SecondStage", "ThirdStage"}) {
            // Each search starts where the previous stage was found, which enforces the order.
            // After a miss, `at` is npos and the later searches fail too.
            at = r.output.find(std::string("[info] ") + stage + "Complete", at);
            EXPECT_NE(at, std::string::npos) << stage << " not completed, or out of order";
            EXPECT_EQ(store.GetInt(std::string("BoolDataValue ") + stage), 1) << stage;
        }
    }
}

// Covers autoplay options given without --autoplay, and --autoplay combined with --replay. Each
// must end with exit code 2, the code for wrong usage.
TEST(Autoplay, OptionsThatBelongToAnAutoplayRunAreRefusedWithoutIt) {
    testsupport::TempDir dir;
    for (const std::string& args :
         {std::string("--headless --levels 3"), std::string("--headless --report r.json"),
          "--autoplay --replay " + (dir / "none.json")}) {
        const auto r =
            testsupport::RunProgram(SHELTERLINE_BINARY, args + " --data-dir " + Quote(dir.Path() / "d"));
        EXPECT_EQ(r.code, 2) << args << ": " << r.output;
        // The refusal has to come before any storage is set up, so the data directory named on the
        // command line must not have been created.
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "d")) << args;
    }
}

}  // namespace
