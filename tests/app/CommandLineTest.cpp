// Runs the real program the way a player or a script would, and checks exit codes and files.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace {

using Result = testsupport::ProgramResult;

// Each test starts the program as a child process and judges it from outside, by its exit code,
// its captured output and the files it leaves behind. Code 0 stands for a run that finished and 2
// for one that was refused with a message, while the crash test reads the signal instead. This
// helper fixes the program path and passes only arguments, so tests that set environment variables
// or start another executable call testsupport::RunProgram directly. Runs that play frames get a
// data folder inside a TempDir, which keeps the tests from sharing a store.
Result RunProgram(const std::string& args) {
    return testsupport::RunProgram(SHELTERLINE_BINARY, args);
}

using testsupport::Quote;

TEST(CommandLine, HelpVersionAndBadOptions) {
    EXPECT_EQ(RunProgram("--help").code, 0);
    Result version = RunProgram("--version");
    EXPECT_EQ(version.code, 0);
    // Only the name and its space are matched here, so a new version number needs no edit; the
    // play script test compares the number itself.
    EXPECT_NE(version.output.find("shelterline "), std::string::npos);
    Result bad = RunProgram("--no-such-option");
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.output.find("Usage:"), std::string::npos);
}

// The README's first command, run as a new user would: the script builds (here: finds its build up
// to date) and runs the program it built.
TEST(CommandLine, PlayScriptRunsTheBuiltProgram) {
    // The first parent_path() drops the file name and the second the folder around it:
    // build/bin/shelterline gives build.
    const std::filesystem::path binary = SHELTERLINE_BINARY;
    const std::string env = "SHELTERLINE_BUILD_DIR=" + Quote(binary.parent_path().parent_path());
    // The assignment stands in front of the script path, shell style, so it holds for this one
    // command and leaves the test process alone.
    Result r = testsupport::RunProgram(env + " " + Quote(std::filesystem::path(SHELTERLINE_SOURCE) / "play"),
                                       "--version");
    EXPECT_EQ(r.code, 0) << r.output;
    const std::string line = std::string("shelterline ") + SHELTERLINE_VERSION + "\n";
    // The size comes first because the subtraction below is unsigned: with output shorter than the
    // line it would wrap round and substr would throw. Only the tail is compared, as a build step
    // may print lines before it.
    ASSERT_GE(r.output.size(), line.size()) << r.output;
    EXPECT_EQ(r.output.substr(r.output.size() - line.size()), line) << r.output;
}

TEST(CommandLine, HeadlessRunBootsBothScenesAndLeavesTheStore) {
    testsupport::TempDir dir;
    Result r = RunProgram("--headless --frames 30 --data-dir " + Quote(dir.Path() / "data"));
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("Scene 'Game' loaded"), std::string::npos) << r.output;
    // The test never creates the data folder, so finding the store also shows that the program
    // made the folder itself.
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "data" / "progress.db"));
}

TEST(CommandLine, UnusableDataFolderAndMissingDisplayExitTwoWithAMessage) {
    testsupport::TempDir dir;
    // A regular file stands where a parent folder would have to be, so file/data cannot be created
    // whatever rights the user has. Taking away write permission would not stop a test run as
    // root.
    testsupport::WriteFile(dir.Path() / "file", "not a folder");
    Result r = RunProgram("--headless --frames 1 --data-dir " + Quote(dir.Path() / "file" / "data"));
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find((dir.Path() / "file").string()), std::string::npos) << r.output;

    // Cleared for the child, so this holds on a desktop too.
    Result noDisplay =
        testsupport::RunProgram(std::string("DISPLAY= WAYLAND_DISPLAY= ") + SHELTERLINE_BINARY,
                                "--frames 1 --data-dir " + Quote(dir.Path() / "d") + " </dev/null");
    EXPECT_EQ(noDisplay.code, 2) << noDisplay.output;
    EXPECT_NE(noDisplay.output.find("no display"), std::string::npos) << noDisplay.output;
    EXPECT_NE(noDisplay.output.find("--headless"), std::string::npos) << noDisplay.output;
    // No earlier run used this folder, so its absence shows that the display is checked before
    // anything is stored.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "d")) << "nothing of the player's data is touched";
}

TEST(CommandLine, HashEveryPrintsTheSameStateHashesForTheSameSeed) {
    testsupport::TempDir dir;
    // Keeps only the lines that start with "frame ", so paths and other messages play no part in
    // the comparison. Each call needs its own data folder, because a store left by an earlier run
    // would be there for the next one to load.
    auto hashes = [&](int seed, const std::string& data) {
        Result r = testsupport::RunProgram(
            SHELTERLINE_BINARY, "--headless --frames 90 --hash-every 30 --seed " + std::to_string(seed) +
                                    " --data-dir " + Quote(dir.Path() / data));
        EXPECT_EQ(r.code, 0);
        std::istringstream in(r.output);
        std::string lines, line;
        while (std::getline(in, line))
            if (line.rfind("frame ", 0) == 0) lines += line + "\n";
        return lines;
    };
    const std::string first = hashes(4, "a");
    // 90 frames with a hash every 30 give three lines, for frames 30, 60 and 90.
    EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 3) << first;
    EXPECT_NE(first.find("frame 90 hash "), std::string::npos) << first;
    EXPECT_EQ(hashes(4, "b"), first);
    EXPECT_NE(hashes(5, "c"), first) << "the seeded random state is part of the hash";
}

TEST(CommandLine, ACrashWritesATraceWithFilesAndLinesToStderrAndTheLog) {
    testsupport::TempDir dir;
    // exec replaces the shell with the program, so the signal ends the very process being waited
    // for. With a shell in between, the crash could come back as exit code 128 + 11 = 139 and no
    // signal.
    Result r = testsupport::RunProgram(
        "XDG_STATE_HOME=" + Quote(dir.Path() / "state") + " exec " + SHELTERLINE_BINARY,
        "--headless --frames 5 --dev-crash --data-dir " + Quote(dir.Path() / "d"));
    EXPECT_EQ(r.signal, SIGSEGV) << r.output;
    const std::string log = testsupport::ReadFile(dir.Path() / "state" / "shelterline" / "shelterline.log");
    // The same three texts must appear in both places, so a trace that reaches only the terminal
    // or only the log fails.
    for (const std::string& text : {r.output, log}) {
        EXPECT_NE(text.find("crashed with signal 11"), std::string::npos) << text;
        EXPECT_NE(text.find("CrashOnPurpose"), std::string::npos) << text;
        EXPECT_NE(text.find("CrashTrace.cpp"), std::string::npos) << "files and lines: " << text;
    }
}

TEST(CommandLine, BrokenContentNamesTheFileAndPathAndExitsTwo) {
    testsupport::TempDir dir;
    std::filesystem::path content = dir.Path() / "content";
    // The edits below go into a copy, never into the source tree; it has to be recursive to bring
    // the scenes folder along.
    std::filesystem::copy(testsupport::SourceDir() / "content", content,
                          std::filesystem::copy_options::recursive);
    // The misspelled type is deliberate. The text is still valid JSON, so the run gets past
    // parsing and fails on the component's name.
    testsupport::WriteFile(
        content / "scenes" / "start.json",
        R"({"name": "Start", "nodes": [{"name": "Loader", "components": [{"type": "Lodaer"}]}]})");
    Result r = RunProgram("--headless --frames 5 --content " + Quote(content) + " --data-dir " +
                          Quote(dir.Path() / "d"));
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find("start.json: /nodes/0/components/0/type: unknown component type"),
              std::string::npos)
        << r.output;

    std::filesystem::path data = dir.Path() / "fresh";
    std::string balance = testsupport::ReadFile(content / "balance.json");
    auto at = balance.find("\"startPrice\": ");
    ASSERT_NE(at, std::string::npos);
    // The value ends at whichever comes first, a comma, a line break or a closing brace, so this
    // works for a last member too. That character is kept, since the rest is copied from it
    // onwards.
    auto end = balance.find_first_of(",\n}", at);
    std::ostringstream broken;  // the first start price becomes a string
    broken << balance.substr(0, at) << "\"startPrice\": \"cheap\"" << balance.substr(end);
    testsupport::WriteFile(content / "balance.json", broken.str());
    // start.json is still broken from the first case, so this also expects the balance error to be
    // reported in spite of it.
    r = RunProgram("--headless --frames 5 --content " + Quote(content) + " --data-dir " + Quote(data));
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find("balance.json: /upgradeData/shelter/startPrice: expected an integer"),
              std::string::npos)
        << r.output;
    EXPECT_FALSE(std::filesystem::exists(data / "progress.db")) << "nothing of the player's data is touched";
    // The good balance has to be back before the next case, or its error could be reported in
    // place of the one in build.json.
    testsupport::WriteFile(content / "balance.json", balance);

    testsupport::WriteFile(content / "scenes" / "build.json", "{ not json");
    r = RunProgram("--headless --frames 5 --content " + Quote(content) + " --data-dir " +
                   Quote(dir.Path() / "d"));
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find("build.json: /: not valid JSON"), std::string::npos) << r.output;
}

}  // namespace
