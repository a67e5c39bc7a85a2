// Raising an event with 8 handlers: the cost every per-frame event in the game pays.
#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"
#include "engine/core/Event.h"
#include "engine/core/Liveness.h"

namespace {

struct Handler {
    int sum = 0;
    void On(int v) { sum += v; }
};

constexpr int kHandlers = 8;

// A subscriber with a LiveId, as every engine object has: the event checks it is alive per call.
struct OwnedHandler {
    int sum = 0;
    engine::LiveId id = engine::Liveness::Acquire(this);
    void On(int v) { sum += v; }
    ~OwnedHandler() { engine::Liveness::Release(id); }
    engine::LiveId Id() const { return id; }
};

template <class H = Handler, class Setup>
void RaiseLoop(benchmark::State& state, Setup setup) {
    engine::Event<int> event;
    H handlers[kHandlers];
    setup(event, handlers);
    event.Raise(1);  // warm-up
    benchsupport::AllocationScope allocations;
    for (auto _ : state) {
        event.Raise(1);
        benchmark::ClobberMemory();
    }
    state.counters["allocs_per_raise"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
    benchmark::DoNotOptimize(handlers[0].sum);
}

void BM_EventRaise8MemberHandlers(benchmark::State& state) {
    RaiseLoop(state, [](engine::Event<int>& e, Handler* h) {
        for (int i = 0; i < kHandlers; ++i) e.Subscribe(&h[i], &Handler::On);
    });
}
BENCHMARK(BM_EventRaise8MemberHandlers);

// The same handlers bound at compile time (Subscribe<&Handler::On>): one call per handler.
void BM_EventRaise8BoundMemberHandlers(benchmark::State& state) {
    RaiseLoop(state, [](engine::Event<int>& e, Handler* h) {
        for (int i = 0; i < kHandlers; ++i) e.Subscribe<&Handler::On>(&h[i]);
    });
}
BENCHMARK(BM_EventRaise8BoundMemberHandlers);

// The same for engine objects, whose subscriptions end with them.
void BM_EventRaise8BoundObjectHandlers(benchmark::State& state) {
    RaiseLoop<OwnedHandler>(state, [](engine::Event<int>& e, OwnedHandler* h) {
        for (int i = 0; i < kHandlers; ++i) e.Subscribe<&OwnedHandler::On>(&h[i]);
    });
}
BENCHMARK(BM_EventRaise8BoundObjectHandlers);

void BM_EventRaise8LambdaHandlers(benchmark::State& state) {
    RaiseLoop(state, [](engine::Event<int>& e, Handler* h) {
        for (int i = 0; i < kHandlers; ++i) e.Subscribe([target = &h[i]](int v) { target->On(v); });
    });
}
BENCHMARK(BM_EventRaise8LambdaHandlers);

}  // namespace
