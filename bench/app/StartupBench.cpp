// Start to first frame with the real content, as a player starts the game: a fresh process that
// reads every content file, opens a fresh data folder, loads the start and game scenes and the
// first level, runs one frame and quits. Headless, and in a window (where the window and its GL
// context are part of the start; bench/run gives it a private Xvfb). Goal: 0.5 s.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

void RunOnce(benchmark::State& state, const std::string& args) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "shelterline-bench-startup";
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(data);
        state.ResumeTiming();
        const std::string command = std::string("exec ") + SHELTERLINE_BINARY + " " + args + " --data-dir '" +
                                    data.string() + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("the program failed (no display for the window?)");
            break;
        }
    }
    std::filesystem::remove_all(data);
}

void BM_StartToFirstFrameHeadless(benchmark::State& state) {
    RunOnce(state, "--headless --frames 1");
}
BENCHMARK(BM_StartToFirstFrameHeadless)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_StartToFirstFrameWindowed(benchmark::State& state) {
    RunOnce(state, "--frames 1 --size 540x960");
}
BENCHMARK(BM_StartToFirstFrameWindowed)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
