// The built-in player, run as a script would run it: one line per level from the game's own
// results, a summary, the same JSON in --report, the same output for the same seed, and a store
// that agrees with what the lines say.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/storage/KeyValueStore.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace {

using testsupport::Quote;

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
        const auto data = dir.Path() / run;
        const auto report = dir.Path() / (std::string(run) + ".json");
        const auto r = testsupport::RunProgram(
            SHELTERLINE_BINARY, "--headless --autoplay --levels 3 --seed 1 --data-dir " + Quote(data) +
                                    " --report " + Quote(report));
        ASSERT_EQ(r.code, 0) << r.output;
        const std::string lines = testsupport::LinesStartingWith(r.output, {"level ", "summary: "});
        if (first.empty()) {
            first = lines;
        } else {
            EXPECT_EQ(lines, first) << "same seed, same run";
            continue;
        }

        const std::vector<std::string> split = Split(lines);
        ASSERT_EQ(split.size(), 4u) << r.output;
        const std::regex line(
            R"(level (\d+) (won|lost) in (\d+\.\d) s game time, money \+(\d+), units placed (\d+), enemies (\d+))");
        const nlohmann::json json = nlohmann::json::parse(testsupport::ReadFile(report));
        ASSERT_EQ(json["levels"].size(), 3u);
        int won = 0, expectedLevel = 1;
        for (int i = 0; i < 3; ++i) {
            std::smatch m;
            ASSERT_TRUE(std::regex_match(split[i], m, line)) << split[i];
            const nlohmann::json& level = json["levels"][i];
            EXPECT_EQ(std::stoi(m[1]), expectedLevel) << "a win moves on, a loss plays the level again";
            EXPECT_EQ(level["level"], std::stoi(m[1]));
            EXPECT_EQ(level["result"], m[2].str());
            EXPECT_DOUBLE_EQ(level["gameSeconds"].get<double>(), std::stod(m[3]));
            EXPECT_EQ(level["money"], std::stoi(m[4]));
            EXPECT_EQ(level["unitsPlaced"], std::stoi(m[5]));
            EXPECT_EQ(level["enemiesKilled"], std::stoi(m[6]));
            EXPECT_GT(std::stod(m[3]), 5.0) << "a level lasts its waves";
            EXPECT_GT(std::stoi(m[5]), 0) << "the player drew defenders";
            const bool win = m[2] == "won";
            if (win) {
                EXPECT_EQ(level["enemiesKilled"], level["enemiesSpawned"]) << "a win kills them all";
            }
            won += win ? 1 : 0;
            expectedLevel += win ? 1 : 0;
        }
        EXPECT_GE(won, 1) << "the first levels are meant to be won:\n" << lines;
        EXPECT_EQ(split[3].rfind("summary: 3 levels, " + std::to_string(won) + " won, " +
                                     std::to_string(3 - won) + " lost, ",
                                 0),
                  0u)
            << split[3];
        EXPECT_EQ(json["summary"]["won"], won);
        engine::KeyValueStore store(data / "progress.db");
        EXPECT_EQ(store.GetInt("Level"), expectedLevel) << "the saved level is where the lines say";
    }
}

TEST(Autoplay, OptionsThatBelongToAnAutoplayRunAreRefusedWithoutIt) {
    testsupport::TempDir dir;
    for (const std::string& args :
         {std::string("--headless --levels 3"), std::string("--headless --report r.json"),
          "--autoplay --replay " + (dir / "none.json")}) {
        const auto r =
            testsupport::RunProgram(SHELTERLINE_BINARY, args + " --data-dir " + Quote(dir.Path() / "d"));
        EXPECT_EQ(r.code, 2) << args << ": " << r.output;
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "d")) << args;
    }
}

}  // namespace
