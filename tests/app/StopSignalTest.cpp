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

TEST(StopSignal, TerminateAndInterruptFlushTheStoreAndExitWith128PlusTheSignal) {
    for (const auto& [name, number] : {std::pair{"TERM", 15}, std::pair{"INT", 2}}) {
        testsupport::TempDir dir;
        const auto data = dir.Path() / "data";
        const auto log = dir.Path() / "out.txt";
        // An endless headless run, stopped once the first level has loaded (and has unsaved values).
        const std::string script =
            std::string(SHELTERLINE_BINARY) + " --headless --data-dir " + Quote(data) + " >" + Quote(log) +
            " 2>&1 & pid=$!; for i in $(seq 300); do grep -q 'Level 1 loaded' " + Quote(log) +
            " && break; sleep 0.1; done; kill -" + name + " $pid; wait $pid; echo \"exit $?\"";
        const auto scriptFile = dir.Path() / "stop.sh";
        std::ofstream(scriptFile) << script << "\n";
        const auto r = testsupport::RunProgram("bash", Quote(scriptFile));
        EXPECT_NE(r.output.find("exit " + std::to_string(128 + number)), std::string::npos)
            << name << r.output;
        engine::KeyValueStore store(data / "progress.db");
        EXPECT_FALSE(store.Keys().empty()) << name << ": nothing was flushed";
    }
}

}  // namespace
