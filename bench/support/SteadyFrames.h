#pragma once
// The measurement loop every frame benchmark shares: time `frame` per iteration and report the
// heap allocations it made per frame as the counter "allocs_per_frame".
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/support/AllocationCounter.h"

namespace benchsupport {

template <class F>
void RunSteadyFrames(benchmark::State& state, F&& frame) {
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        AllocationScope scope;
        frame();
        allocations += scope.Count();
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

}  // namespace benchsupport
