// Container look-ups: a resolve of a single already created, here and through a parent, and the
// whole life of a level-sized scope (bind, build with non-lazy objects, destroy).
#include <benchmark/benchmark.h>

#include <utility>

#include "bench/support/AllocationCounter.h"
#include "engine/di/Container.h"

namespace {

using engine::di::Container;

// Each N makes a distinct interface type, so one container can hold many bindings without two
// sharing a key.
template <int N>
struct IService {
    virtual ~IService() = default;
    virtual int Value() const = 0;
};
template <int N>
struct Service : IService<N> {
    int Value() const override { return N; }
};

// A scope with as many bindings as the game scope has (about twenty).
template <int... N>
void BindServices(Container& scope, std::integer_sequence<int, N...>) {
    (scope.BindInterfacesAndSelfTo<Service<N>, IService<N>>().AsSingle(), ...);
}

void BM_ResolveSingle(benchmark::State& state) {
    Container game(nullptr, "game");
    BindServices(game, std::make_integer_sequence<int, 20>{});
    game.Build();
    // Creates the lazy single before counting starts, so the loop measures only the look-up and
    // its allocations exclude construction.
    game.Resolve<IService<7>>();
    benchsupport::AllocationScope allocations;
    for (auto _ : state) benchmark::DoNotOptimize(&game.Resolve<IService<7>>());
    state.counters["allocs_per_resolve"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ResolveSingle);

void BM_ResolveThroughParent(benchmark::State& state) {
    Container game(nullptr, "game");
    BindServices(game, std::make_integer_sequence<int, 20>{});
    game.Build();
    // Declared after its parent, so it is destroyed first and never outlives the scope it points
    // to.
    Container level(&game, "level");
    // The level has a binding of its own, but not for 7, so the look-up misses here and goes on to
    // the parent.
    level.BindInterfacesAndSelfTo<Service<100>, IService<100>>().AsSingle();
    level.Build();
    level.Resolve<IService<7>>();
    for (auto _ : state) benchmark::DoNotOptimize(&level.Resolve<IService<7>>());
}
BENCHMARK(BM_ResolveThroughParent);

struct Storage : IService<200> {
    int Value() const override { return 0; }
};
// Its two dependencies come from different scopes: 200 is bound in the level, 3 only in the game
// scope. The sum is 0 + 3 = 3.
struct System : IService<201> {
    using Inject = System(IService<200>&, IService<3>&);
    System(IService<200>& storage, IService<3>& config) : sum(storage.Value() + config.Value()) {}
    int Value() const override { return sum; }
    int sum;
};

void BM_LevelScopeLifetime(benchmark::State& state) {
    Container game(nullptr, "game");
    BindServices(game, std::make_integer_sequence<int, 20>{});
    game.Build();
    for (auto _ : state) {
        // Built inside the loop so that its destruction is timed too; the game scope outlives
        // every pass.
        Container level(&game, "level");
        level.BindInterfacesTo<Storage, IService<200>>().AsSingle();
        level.BindInterfacesAndSelfTo<System, IService<201>>().AsSingle().NonLazy();
        // Ids 300 to 305 don't overlap the game's 0 to 19, so nothing in the parent is shadowed.
        BindServices(level, std::integer_sequence<int, 300, 301, 302, 303, 304, 305>{});
        level.Build();
        benchmark::DoNotOptimize(&level.Resolve<System>());
    }
}
BENCHMARK(BM_LevelScopeLifetime);

}  // namespace
