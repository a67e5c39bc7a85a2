// SIGTERM and SIGINT end a run cleanly: the store is flushed and the exit status is 128 + signal.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "engine/storage/KeyValueStore.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace {

using testsupport::Quote;

// Starts the program with `args` in the background, waits until its output holds `waitFor`, sends
// it the signal, and answers everything it wrote followed by "exit <status>".
std::string StopOnceSeen(const testsupport::TempDir& dir, const std::string& args, const std::string& waitFor,
                         const std::string& signal) {
    const auto log = dir.Path() / "out.txt";
    const std::string script = std::string(SHELTERLINE_BINARY) + " " + args + " >" + Quote(log) +
                               " 2>&1 & pid=$!; for i in $(seq 300); do grep -q '" + waitFor + "' " +
                               Quote(log) + " && break; sleep 0.1; done; kill -" + signal +
                               " $pid; wait $pid; echo \"exit $?\"";
    const auto scriptFile = dir.Path() / "stop.sh";
    std::ofstream(scriptFile) << script << "\n";
    testsupport::RunProgram("bash", Quote(scriptFile) + " >>" + Quote(log));
    return testsupport::ReadFile(log);
}

TEST(StopSignal, TerminateAndInterruptFlushTheStoreAndExitWith128PlusTheSignal) {
    for (const auto& [name, number] : {std::pair{"TERM", 15}, std::pair{"INT", 2}}) {
        testsupport::TempDir dir;
        const auto data = dir.Path() / "data";
        // An endless headless run, stopped once the first level has loaded (and has unsaved values).
        const std::string output =
            StopOnceSeen(dir, "--headless --data-dir " + Quote(data), "Level 1 loaded", name);
        EXPECT_NE(output.find("exit " + std::to_string(128 + number)), std::string::npos) << name << output;
        engine::KeyValueStore store(data / "progress.db");
        EXPECT_FALSE(store.Keys().empty()) << name << ": nothing was flushed";
    }
}

// An endless autoplay run stopped after its first level: what was played is summed up, and the
// store holds the level it reached.
TEST(StopSignal, AnAutoplayRunStoppedByASignalSumsUpWhatItPlayedAndKeepsItsProgress) {
    testsupport::TempDir dir;
    const auto data = dir.Path() / "data";
    const std::string output = StopOnceSeen(dir,
                                            "--headless --autoplay --seed 1 --data-dir " + Quote(data) +
                                                " --report " + Quote(dir.Path() / "r.json"),
                                            "^level 1 ", "TERM");
    EXPECT_NE(output.find("exit 143"), std::string::npos) << output;
    EXPECT_NE(output.find("\nsummary: "), std::string::npos) << output;
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "r.json")) << output;
    engine::KeyValueStore store(data / "progress.db");
    EXPECT_GE(store.GetInt("Level"), output.find("level 1 won") != std::string::npos ? 2 : 1);
}

}  // namespace
