// A child process writes generations of values, flushing each, and is killed with SIGKILL at
// arbitrary points (mid-flush included). The reopened store must hold exactly one whole
// generation, no older than the last one the child saw committed, and nothing written after it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "tests/support/TempDir.h"

using engine::KeyValueStore;

namespace {

constexpr int kKeys = 200;

// Built with append: GCC 12 warns falsely on Key(i) under -O2.
std::string Key(int i) {
    std::string key = "k";
    key += std::to_string(i);
    return key;
}

std::string Blob(int generation) {
    return std::string(500 + generation % 9 * 300, static_cast<char>('a' + generation % 26));
}

// Runs in the child; never returns. Reports each committed generation on `out`. With
// `stopAfter` > 0 it stops after that many generations, writes without flushing, reports -1 and waits.
[[noreturn]] void Writer(const std::filesystem::path& file, int out, int stopAfter) {
    engine::Log::SetConsoleEnabled(false);
    KeyValueStore store(file);
    int generation = store.GetInt("gen", 0);
    for (int done = 0;; ++done) {
        if (stopAfter > 0 && done == stopAfter) {
            store.SetInt("gen", generation + 1000);
            store.SetInt("unflushed", 1);
            int marker = -1;
            if (write(out, &marker, sizeof marker) < 0) _exit(4);
            for (;;) pause();
        }
        ++generation;
        for (int i = 0; i < kKeys; ++i) store.SetInt(Key(i), generation);
        store.SetString("blob", Blob(generation));
        store.SetInt("gen", generation);
        if (!store.Flush()) _exit(3);
        if (write(out, &generation, sizeof generation) < 0) _exit(4);
        // Written after the flush: the next generation overwrites them before its own flush, so a
        // committed state can never contain them.
        store.SetInt("k0", -1);
        store.SetString("blob", "torn");
    }
}

// Kills the child once it reported `reports` values (plus a random delay); returns the last report.
int RunAndKill(const std::filesystem::path& file, int reports, int stopAfter, std::mt19937& rng) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        Writer(file, fds[1], stopAfter);
    }
    close(fds[1]);
    int last = 0;
    for (int seen = 0; seen < reports;) {
        int value;
        if (read(fds[0], &value, sizeof value) != sizeof value) break;
        last = value;
        ++seen;
        if (value == -1) break;
    }
    if (stopAfter == 0) usleep(std::uniform_int_distribution<int>(0, 3000)(rng));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child exited on its own: " << status;
    for (int value; read(fds[0], &value, sizeof value) == sizeof value;) last = value;
    close(fds[0]);
    return last;
}

void ExpectWholeGeneration(KeyValueStore& store, int atLeast) {
    EXPECT_TRUE(store.MovedAsideTo().empty());
    int generation = store.GetInt("gen", 0);
    EXPECT_GE(generation, atLeast);
    EXPECT_LE(generation, atLeast + 1);  // the one being flushed at the kill may have committed
    for (int i = 0; i < kKeys; ++i) ASSERT_EQ(store.GetInt(Key(i)), generation) << "k" << i;
    EXPECT_EQ(store.GetString("blob"), Blob(generation));
}

TEST(KeyValueStoreKill, SigkillAtAnyMomentKeepsTheLastFlush) {
    testsupport::TempDir dir;
    const auto file = dir.Path() / "store.db";
    std::mt19937 rng(12345);
    int previous = 0;
    for (int round = 0; round < 8; ++round) {
        int last = RunAndKill(file, 2 + round * 3, 0, rng);
        ASSERT_GT(last, previous) << "the child made no progress in round " << round;
        KeyValueStore store(file);
        ExpectWholeGeneration(store, last);
        previous = store.GetInt("gen");
    }
}

TEST(KeyValueStoreKill, WritesAfterTheLastFlushAreLost) {
    testsupport::TempDir dir;
    const auto file = dir.Path() / "store.db";
    std::mt19937 rng(1);
    EXPECT_EQ(RunAndKill(file, 100, 3, rng), -1);
    KeyValueStore store(file);
    EXPECT_EQ(store.GetInt("gen"), 3);
    ExpectWholeGeneration(store, 3);
    EXPECT_FALSE(store.HasKey("unflushed"));
}

}  // namespace
