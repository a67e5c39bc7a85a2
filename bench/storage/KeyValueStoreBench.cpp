// 10,000 SetInt calls and the Flush() that commits them, against a real file (goal: <= 20 ms).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/storage/KeyValueStore.h"

namespace {

constexpr int kWrites = 10000;

// mkdtemp overwrites the six trailing X characters in place and creates the folder, so the pattern
// has to be a writable string ending in them, and the same string is then returned as the path.
std::filesystem::path TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "shelterline-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return std::filesystem::temp_directory_path();
    return pattern;
}

// Built before the timed loops, so the cost of composing 10,000 strings stays out of the results.
std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    for (int i = 0; i < kWrites; ++i) keys.push_back("IntDataValue Counter" + std::to_string(i));
    return keys;
}

void BM_SetIntThenFlush(benchmark::State& state) {
    const auto folder = TempFolder();
    const auto keys = Keys();
    {
        // The inner block destroys the store before remove_all deletes the folder holding its
        // file.
        engine::KeyValueStore store(folder / "store.db");
        int round = 0;
        for (auto _ : state) {
            ++round;
            // Adding round gives every key a new value each iteration: key 5 gets 6 in round 1 and
            // 7 in round 2, so no write repeats the value already stored.
            for (int i = 0; i < kWrites; ++i) store.SetInt(keys[static_cast<std::size_t>(i)], i + round);
            benchmark::DoNotOptimize(store.Flush());
        }
    }
    state.counters["writes"] = kWrites;
    std::filesystem::remove_all(folder);
}
// Wall time is used because time spent waiting for the disk does not count as CPU time.
BENCHMARK(BM_SetIntThenFlush)->Unit(benchmark::kMillisecond)->UseRealTime();

// One write and its flush: what every Statistics setter costs (mostly the file sync).
void BM_SetIntFlushOne(benchmark::State& state) {
    const auto folder = TempFolder();
    {
        engine::KeyValueStore store(folder / "store.db");
        int round = 0;
        for (auto _ : state) {
            store.SetInt("Level", ++round);
            benchmark::DoNotOptimize(store.Flush());
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SetIntFlushOne)->Unit(benchmark::kMillisecond)->UseRealTime();

// The in-memory half of the batch alone.
void BM_SetIntOnly(benchmark::State& state) {
    engine::KeyValueStore store;
    const auto keys = Keys();
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int i = 0; i < kWrites; ++i) store.SetInt(keys[static_cast<std::size_t>(i)], i + round);
        // The clock is stopped for the flush, so only the SetInt calls are timed, yet each round
        // starts from a flushed store.
        state.PauseTiming();
        store.Flush();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SetIntOnly)->Unit(benchmark::kMillisecond);

// Steady state of a game frame that only reads saved values: no heap traffic.
void BM_GetInt(benchmark::State& state) {
    engine::KeyValueStore store;
    store.SetInt("Level", 3);
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        // A new scope per iteration takes its starting count just before the read, so the SetInt
        // above is not included.
        benchsupport::AllocationScope scope;
        benchmark::DoNotOptimize(store.GetInt("Level", 1));
        allocations += scope.Count();
    }
    state.counters["allocs/op"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_GetInt);

}  // namespace
BENCHMARK_MAIN();
