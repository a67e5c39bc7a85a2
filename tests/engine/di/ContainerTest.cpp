/*
 * Builds small object graphs with engine::di::Container and checks which objects it creates, when,
 * in what order, and which of them it destroys. Many of the stub classes derive from Logged, whose
 * entries in g_log are compared as exact lists. The fixture supplies a built parent scope, game,
 * with one config instance; tests open child scopes under it, add bindings, call Build and then
 * resolve. Bindings have to be made before Build, and a parent has to be built before its child.
 * The remaining tests cover lookup through parents, the kinds of parameters and object sources,
 * and the text of errors.
 */
#include "engine/di/Container.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace {

using engine::InvalidOperationError;
using engine::KeyNotFoundError;
using engine::di::Container;
using engine::di::Lookup;
using testing::HasSubstr;

// Construction and destruction of the level's objects, in the order they happened.
std::vector<std::string> g_log;

// Writes "+name" when constructed and "-name" when destroyed, so lifetimes can be compared as a
// list of strings.
struct Logged {
    explicit Logged(std::string name) : name_(std::move(name)) { g_log.push_back("+" + name_); }
    virtual ~Logged() { g_log.push_back("-" + name_); }
    std::string name_;
};

// Id gives each system a printable name, so a list of resolved systems can be compared as text,
// order included.
struct ISystem {
    virtual ~ISystem() = default;
    virtual std::string Id() const = 0;
};
// Carries an event that GameLevelSystem subscribes to, which obliges the storage to outlive that
// system.
struct IEnergyStorage {
    virtual ~IEnergyStorage() = default;
    virtual int Amount() const = 0;
    engine::Event<int> Changed;
};
struct ISpender {
    virtual ~ISpender() = default;
    virtual bool TrySpend(int) = 0;
};

struct GameBalanceConfig {
    int startEnergy = 5;
};
struct LayerMask {
    int bits = 0;
};

// Two bases so the second sits at an offset: a wrong cast would show up as a wrong object.
struct EnergyStorage : Logged, IEnergyStorage, ISpender {
    // Neither int has a binding; both come from WithArguments in the order given, so 7 and 9
    // become an amount of 7 and a max of 9.
    EnergyStorage(int amount, int max) : Logged("EnergyStorage"), amount_(amount), max_(max) {}
    int Amount() const override { return amount_; }
    // Spends all of v or nothing: with 7, spending 3 leaves 4 and returns true; asking for 5 after
    // that returns false and leaves 4.
    bool TrySpend(int v) override { return v <= amount_ ? (amount_ -= v, true) : false; }
    int amount_, max_;
};

struct IDeckFactory {
    virtual ~IDeckFactory() = default;
};
struct DeckFactory : Logged, IDeckFactory {
    DeckFactory() : Logged("DeckFactory") {}
};

// Its Inject alias repeats the constructor's parameters as a function type, which is where the
// container learns what to resolve. The two lists have to be changed together.
struct GameLevelSystem : Logged, ISystem {
    using Inject = GameLevelSystem(IDeckFactory&, IEnergyStorage&, GameBalanceConfig&, LayerMask);
    GameLevelSystem(IDeckFactory& deck, IEnergyStorage& energy, GameBalanceConfig& config, LayerMask mask)
        : Logged("GameLevelSystem"), deck_(deck), energy_(energy), config_(config), mask_(mask) {
        // Subscribed as an object and method pair, so the destructor can remove it by naming the
        // same pair without keeping a token.
        energy_.Changed.Subscribe(this, &GameLevelSystem::OnEnergy);
    }
    // Uses its dependency while being destroyed: freed first, the sanitizer would catch it.
    ~GameLevelSystem() override { energy_.Changed.Unsubscribe(this, &GameLevelSystem::OnEnergy); }
    void OnEnergy(int) {}
    std::string Id() const override { return "GameLevelSystem"; }
    IDeckFactory& deck_;
    IEnergyStorage& energy_;
    GameBalanceConfig& config_;
    LayerMask mask_;
};

struct EnemyWaveSystem {
    int waves = 3;
};

// A plain class that takes its dependencies through Construct rather than its constructor.
struct EarningsSystem : Logged, ISystem {
    EarningsSystem() : Logged("EarningsSystem") {}
    // Stores addresses and copies nothing, so the three objects must outlive this one. Until this
    // runs, the pointers are null.
    void Construct(GameBalanceConfig& config, EnemyWaveSystem& waves, IEnergyStorage& energy) {
        config_ = &config;
        waves_ = &waves;
        energy_ = &energy;
    }
    std::string Id() const override { return "EarningsSystem"; }
    GameBalanceConfig* config_ = nullptr;
    EnemyWaveSystem* waves_ = nullptr;
    IEnergyStorage* energy_ = nullptr;
};

// The level scope of the game, in its install order.
void InstallLevel(Container& level, LayerMask mask, EnemyWaveSystem& waves) {
    level.Bind<LayerMask>().FromValue(mask);
    // Without NonLazy, the storage is created when something first asks for it, here
    // GameLevelSystem's constructor.
    level.BindInterfacesTo<EnergyStorage, IEnergyStorage, ISpender>().AsSingle().WithArguments(0, 0);
    level.BindInterfacesAndSelfTo<GameLevelSystem, ISystem>().AsSingle().NonLazy();
    level.BindInterfacesAndSelfTo<EarningsSystem, ISystem>().AsSingle().NonLazy();
    // Bound after GameLevelSystem, which needs it. That works because dependencies are looked up
    // at Build, not while binding.
    level.Bind<IDeckFactory>().To<DeckFactory>().AsSingle().NonLazy();
    // Refers to the caller's object, which the scope neither creates nor destroys.
    level.Bind<EnemyWaveSystem>().FromInstance(waves);
}

class ContainerTest : public testing::Test {
protected:
    void SetUp() override {
        // The log is a global that outlives each test, so entries left by an earlier one would
        // spoil the comparisons.
        g_log.clear();
        game.Bind<GameBalanceConfig>().FromInstance(config);
        game.Build();
    }
    // Declared before game, so the instances bound into scopes are destroyed after the scopes that
    // refer to them.
    GameBalanceConfig config;
    EnemyWaveSystem waves;
    Container game{nullptr, "game"};
};

TEST_F(ContainerTest, LevelScopeCreatesNonLazyObjectsAtBuildInBindingOrderAndWiresThem) {
    Container level(&game, "level");
    InstallLevel(level, LayerMask{1 << 8}, waves);
    EXPECT_TRUE(g_log.empty()) << "nothing is created while binding";
    level.Build();
    // GameLevelSystem's constructor pulls its lazy dependencies first, left to right.
    EXPECT_EQ(g_log, (std::vector<std::string>{"+DeckFactory", "+EnergyStorage", "+GameLevelSystem",
                                               "+EarningsSystem"}));

    auto& gls = level.Resolve<GameLevelSystem>();
    EXPECT_EQ(&gls.deck_, &level.Resolve<IDeckFactory>());
    // The config is bound in game, not in level, so this address shows the lookup went up to the
    // parent.
    EXPECT_EQ(&gls.config_, &config);
    EXPECT_EQ(gls.mask_.bits, 1 << 8);
    auto& earnings = level.Resolve<EarningsSystem>();
    EXPECT_EQ(earnings.config_, &config);
    EXPECT_EQ(earnings.waves_, &waves);
    // Both systems must share one storage; a second one would leave them with different energy.
    EXPECT_EQ(earnings.energy_, &gls.energy_);
    EXPECT_EQ(g_log.size(), 4u) << "resolving singles creates nothing new";

    // Instantiate builds an unbound object the same way; extra values take their parameters.
    auto extra = level.Instantiate<GameLevelSystem>(LayerMask{4});
    EXPECT_EQ(extra->mask_.bits, 4);
    EXPECT_EQ(&extra->deck_, &gls.deck_);
}

TEST_F(ContainerTest, LazySingleIsCreatedOnFirstRequestAndTransientOnEveryRequest) {
    Container level(&game, "level");
    level.Bind<IDeckFactory>().To<DeckFactory>().AsSingle();
    level.Bind<EnergyStorage>().WithArguments(1, 2);  // transient by default
    level.Build();
    EXPECT_TRUE(g_log.empty());
    auto* first = &level.Resolve<IDeckFactory>();
    EXPECT_EQ(first, &level.Resolve<IDeckFactory>());
    // Two requests give two objects. The log below has no "-EnergyStorage" entry, so both are
    // still alive while their addresses are compared.
    EXPECT_NE(&level.Resolve<EnergyStorage>(), &level.Resolve<EnergyStorage>());
    EXPECT_EQ(g_log, (std::vector<std::string>{"+DeckFactory", "+EnergyStorage", "+EnergyStorage"}));
}

TEST_F(ContainerTest, InterfacesAndSelfShareOneObjectAcrossContracts) {
    Container level(&game, "level");
    level.BindInterfacesAndSelfTo<EnergyStorage, IEnergyStorage, ISpender>().AsSingle().WithArguments(7, 9);
    level.Build();
    auto& self = level.Resolve<EnergyStorage>();
    IEnergyStorage& energy = level.Resolve<IEnergyStorage>();
    ISpender& spender = level.Resolve<ISpender>();
    // The cast moves self's address to the matching base, so equality means the container made the
    // same adjustment for that contract.
    EXPECT_EQ(&energy, static_cast<IEnergyStorage*>(&self));
    EXPECT_EQ(&spender, static_cast<ISpender*>(&self));
    // Spent through one interface and read through the other: 7 - 3 = 4, which would stay 7 if the
    // contracts had separate objects.
    EXPECT_TRUE(spender.TrySpend(3));
    EXPECT_EQ(energy.Amount(), 4);
    EXPECT_EQ(self.max_, 9);
    EXPECT_EQ(g_log, (std::vector<std::string>{"+EnergyStorage"}));
}

TEST_F(ContainerTest, ResolveAllKeepsBindingOrderNearestScopeFirst) {
    struct GameSystem : ISystem {
        std::string Id() const override { return "GameSystem"; }
    };
    // Created by the test and not by the container; Inject passes dependencies to its Construct.
    struct Level {
        void Construct(std::vector<ISystem*> systems, EnemyWaveSystem& waves) {
            systems_ = std::move(systems);
            waves_ = &waves;
        }
        std::vector<ISystem*> systems_;
        EnemyWaveSystem* waves_ = nullptr;
    };
    Container parent(&game, "parent");
    parent.BindInterfacesTo<GameSystem, ISystem>().AsSingle();
    parent.Build();
    Container level(&parent, "level");
    InstallLevel(level, {}, waves);
    level.Build();

    auto ids = [](const std::vector<ISystem*>& systems) {
        std::vector<std::string> out;
        for (ISystem* s : systems) out.push_back(s->Id());
        return out;
    };
    // Lookup::Local stops at this scope. The default goes on to the parents, which adds GameSystem
    // after the level's own systems.
    EXPECT_EQ(ids(level.ResolveAll<ISystem>(Lookup::Local)),
              (std::vector<std::string>{"GameLevelSystem", "EarningsSystem"}));
    EXPECT_EQ(ids(level.ResolveAll<ISystem>()),
              (std::vector<std::string>{"GameLevelSystem", "EarningsSystem", "GameSystem"}));

    Level root;
    // The vector parameter is filled in the same way as ResolveAll with its default lookup,
    // parents included.
    level.Inject(root, &Level::Construct);
    EXPECT_EQ(ids(root.systems_),
              (std::vector<std::string>{"GameLevelSystem", "EarningsSystem", "GameSystem"}));
    EXPECT_EQ(root.waves_, &waves);
    EXPECT_THROW(level.Resolve<ISystem>(), InvalidOperationError) << "one of several is ambiguous";
}

TEST_F(ContainerTest, SinglesArePerScopeAndChildrenSeeTheirParents) {
    // Puts the same bindings into two sibling scopes, so any sharing of a single between them
    // would show as equal addresses.
    auto makeLevel = [&](Container& level) {
        level.BindInterfacesTo<EnergyStorage, IEnergyStorage>().AsSingle().WithArguments(0, 0);
        level.Build();
    };
    Container first(&game, "level 1");
    makeLevel(first);
    Container second(&game, "level 2");
    makeLevel(second);
    EXPECT_NE(&first.Resolve<IEnergyStorage>(), &second.Resolve<IEnergyStorage>());
    EXPECT_EQ(&first.Resolve<GameBalanceConfig>(), &config);
    EXPECT_EQ(&second.Resolve<GameBalanceConfig>(), &config);
    EXPECT_EQ(game.TryResolve<IEnergyStorage>(), nullptr) << "a parent never sees its children's bindings";

    GameBalanceConfig local;
    // Binds a type its parent also has. The nearer binding hides the outer one and does not count
    // as an ambiguity.
    Container shadow(&game, "shadow");
    shadow.Bind<GameBalanceConfig>().FromInstance(local);
    shadow.Build();
    EXPECT_EQ(&shadow.Resolve<GameBalanceConfig>(), &local) << "the nearest binding wins";
}

TEST_F(ContainerTest, DestroyingAScopeDestroysWhatItCreatedInReverseOrderAndNothingElse) {
    // Held by pointer so the test can call Destroy first, inspect the destroyed scopes, and delete
    // them later.
    auto level = std::make_unique<Container>(&game, "level");
    EarningsSystem external;  // bound as an instance: the scope must not destroy it
    InstallLevel(*level, {}, waves);
    level->Bind<Logged>().FromInstance(external);
    // A child may be created under a parent that is not built yet; the order matters for the Build
    // calls, where level goes first.
    auto child = std::make_unique<Container>(level.get(), "child");
    level->Build();
    child->Bind<Logged>().FromFactory([] { return std::make_unique<Logged>("child object"); }).AsSingle();
    child->Build();
    // The factory's single is lazy, so without this request there would be no child object to
    // destroy.
    child->Resolve<Logged>();
    // Drops the "+" entries, including the one from external, so the next comparison sees
    // destruction alone.
    g_log.clear();

    // The child's object goes first, then the level's four in reverse order of creation.
    // "-EarningsSystem" appears once, for the scope's own object; a second entry would mean
    // external had been destroyed too.
    level->Destroy();
    EXPECT_EQ(g_log, (std::vector<std::string>{"-child object", "-EarningsSystem", "-GameLevelSystem",
                                               "-EnergyStorage", "-DeckFactory"}));
    EXPECT_TRUE(child->IsDestroyed()) << "a scope's children end with it";
    EXPECT_EQ(child->Parent(), nullptr);
    EXPECT_THAT([&] { level->Resolve<IEnergyStorage>(); },
                testing::ThrowsMessage<InvalidOperationError>(HasSubstr("scope 'level' was destroyed")));
    EXPECT_THROW(child->Resolve<GameBalanceConfig>(), InvalidOperationError);
    // A destroyed scope also refuses new children.
    EXPECT_THROW(Container(level.get(), "late"), InvalidOperationError);
    child.reset();
    level.reset();
    EXPECT_EQ(&game.Resolve<GameBalanceConfig>(), &config) << "the parent lives on";
}

TEST_F(ContainerTest, MissingBindingsAreNamedWhenBuiltAndWhenResolved) {
    struct IUnknown {
        virtual ~IUnknown() = default;
    };
    {
        Container level(&game, "level");
        // The binding is lazy and nothing requests it, yet Build fails: dependencies are checked
        // for every such binding up front. The message names the missing type, the scope and the
        // class that needs it.
        level.BindInterfacesAndSelfTo<GameLevelSystem, ISystem>().AsSingle();  // no IDeckFactory bound
        EXPECT_THAT([&] { level.Build(); }, testing::ThrowsMessage<KeyNotFoundError>(AllOf(
                                                HasSubstr("IDeckFactory in scope 'level' or its parents"),
                                                HasSubstr("(needed by "), HasSubstr("GameLevelSystem)"))));
    }
    Container level(&game, "level");
    level.Build();
    EXPECT_THAT([&] { level.Resolve<IUnknown>(); },
                testing::ThrowsMessage<KeyNotFoundError>(HasSubstr("No binding for")));
    EXPECT_THAT([&] { level.Resolve<IUnknown>(); },
                testing::ThrowsMessage<KeyNotFoundError>(HasSubstr("IUnknown")));
    // TryResolve answers a missing binding with null and ResolveAll with an empty list, where
    // Resolve throws.
    EXPECT_EQ(level.TryResolve<IUnknown>(), nullptr);
    EXPECT_TRUE(level.ResolveAll<IUnknown>().empty());

    // A binding left without any object source.
    Container abstract(&game, "abstract");
    // ISystem is abstract and the binding names no class, instance or factory to get one from, so
    // Build rejects it.
    abstract.Bind<ISystem>();
    EXPECT_THAT([&] { abstract.Build(); },
                testing::ThrowsMessage<InvalidOperationError>(HasSubstr("has no object source")));
}

}  // namespace

namespace cycle {
// Declared ahead so that A can name B in its constructor while B names A in its own. The named
// namespace gives both types the plain cycle:: names the error text is compared with.
struct B;
struct A {
    using Inject = A(B&);
    explicit A(B&) {}
};
struct B {
    using Inject = B(A&);
    explicit B(A&) {}
};
}  // namespace cycle

namespace {

TEST_F(ContainerTest, CyclesAreReportedWithTheirChain) {
    Container level(&game, "level");
    // Neither binding is requested or marked NonLazy, so it is Build's own check that finds the
    // cycle. A is bound first, and the reported chain starts and ends with it.
    level.Bind<cycle::A>().AsSingle();
    level.Bind<cycle::B>().AsSingle();
    EXPECT_THAT([&] { level.Build(); }, testing::ThrowsMessage<InvalidOperationError>(HasSubstr(
                                            "Circular dependency: cycle::A -> cycle::B -> cycle::A")));
    // Factories are opaque to Build; the same cycle is caught while resolving.
    Container lazy(&game, "lazy");
    // Asks for the very contract it is producing. The inner Resolve throws, so the return is not
    // reached; it satisfies the declared return type.
    lazy.Bind<ISystem>().FromFactory([](Container& c) -> std::unique_ptr<EarningsSystem> {
        c.Resolve<ISystem>();
        return nullptr;
    });
    lazy.Build();
    EXPECT_THAT([&] { lazy.Resolve<ISystem>(); },
                testing::ThrowsMessage<InvalidOperationError>(HasSubstr("Circular dependency")));
}

// Takes one parameter of each kind: a pointer to an unbound type, a pointer to a bound one, the
// container itself, and two plain values supplied with the binding. A pointer marks a dependency
// that may be missing and arrives as null.
struct Optional {
    struct Absent {};
    using Inject = Optional(Absent*, GameBalanceConfig*, Container&, const std::string&, int);
    Optional(Absent* absent, GameBalanceConfig* config, Container& scope, const std::string& label, int count)
        : absent_(absent), config_(config), scope_(&scope), label_(label), count_(count) {}
    Absent* absent_;
    GameBalanceConfig* config_;
    Container* scope_;
    std::string label_;
    int count_;
};

TEST_F(ContainerTest, ParametersByKind) {
    Container level(&game, "level");
    // The string is built explicitly so the argument has the parameter's type; a bare literal
    // would be passed as a const char pointer.
    level.Bind<Optional>().AsSingle().WithArguments(std::string("units"), 3);
    level.Build();
    auto& o = level.Resolve<Optional>();
    EXPECT_EQ(o.absent_, nullptr);
    EXPECT_EQ(o.config_, &config);
    EXPECT_EQ(o.scope_, &level) << "Container& is the scope that owns the binding";
    EXPECT_EQ(o.label_, "units");
    EXPECT_EQ(o.count_, 3);
}

// A class from elsewhere: no Inject member, so its binding names the constructor.
struct Spawner {
    // The reference must be resolvable, while the pointer may be null, so the deck is required and
    // the config optional.
    Spawner(IDeckFactory& deck, GameBalanceConfig* config) : deck_(&deck), config_(config) {}
    IDeckFactory* deck_;
    GameBalanceConfig* config_;
};

TEST_F(ContainerTest, ObjectSources) {
    int methodCalls = 0;
    // Declared before the scope because the method below returns a reference to it, which must
    // stay valid as long as the scope uses it.
    DeckFactory external;
    Container level(&game, "level");
    level.Bind<IDeckFactory>()
        .FromMethod([&]() -> DeckFactory& {
            ++methodCalls;
            return external;
        })
        .AsSingle();
    // The template arguments play the part of an Inject alias, listing the constructor's
    // parameters in order.
    level.Bind<Spawner>().WithConstructor<IDeckFactory&, GameBalanceConfig*>().AsSingle();
    level.Bind<ISystem>()
        .FromFactory([](Container& c) {
            c.Resolve<Spawner>();  // factories may resolve through the scope they are bound in
            return std::make_unique<EarningsSystem>();
        })
        .AsSingle();
    level.Build();
    EXPECT_EQ(methodCalls, 0) << "FromMethod runs on first request";
    // This first request builds the Spawner, which in turn calls the method for its deck.
    EXPECT_EQ(level.Resolve<Spawner>().deck_, &external);
    EXPECT_EQ(level.Resolve<Spawner>().config_, &config);
    EXPECT_EQ(level.Resolve<ISystem>().Id(), "EarningsSystem");
    // Two requests led to the Spawner, directly and through the factory, yet the method ran once
    // because its result is kept as a single.
    EXPECT_EQ(methodCalls, 1);
    EXPECT_TRUE(level.HasBinding<Spawner>(Lookup::Local));
    EXPECT_FALSE(level.HasBinding<GameBalanceConfig>(Lookup::Local));
    EXPECT_TRUE(level.HasBinding<GameBalanceConfig>());
    // Clears the creation entries, including external's. Spawner writes no log, so EarningsSystem
    // is the one owned object whose destruction shows.
    g_log.clear();
    level.Destroy();
    EXPECT_EQ(g_log, (std::vector<std::string>{"-EarningsSystem"})) << "FromMethod objects are not owned";

    Container empty(&game, "empty");
    // Build succeeds because it does not run the factory; the null result is reported when the
    // object is requested.
    empty.Bind<ISystem>().FromFactory([] { return std::unique_ptr<EarningsSystem>(); });
    empty.Build();
    EXPECT_THAT([&] { empty.Resolve<ISystem>(); },
                testing::ThrowsMessage<InvalidOperationError>(HasSubstr("returned no object")));
    EXPECT_THROW(empty.Bind<Spawner>(), InvalidOperationError);
    // The temporary scope is never built, so the error comes from the chain itself: a constructor
    // cannot be named after arguments have been given.
    EXPECT_THROW(Container(&game).Bind<DeckFactory>().WithArguments().WithConstructor<>(),
                 InvalidOperationError);
}

TEST_F(ContainerTest, BindingClosesAtBuildAndBuildNeedsABuiltParent) {
    Container orphan(nullptr, "orphan");
    Container child(&orphan, "child");
    // The message names the parent that has to be built first. The failed attempt leaves the child
    // usable, since the same call succeeds once orphan is built.
    EXPECT_THAT([&] { child.Build(); },
                testing::ThrowsMessage<InvalidOperationError>(HasSubstr("Build scope 'orphan'")));
    orphan.Build();
    child.Build();
    EXPECT_THROW(child.Bind<LayerMask>().FromValue(LayerMask{}), InvalidOperationError);
    // Build works once per scope; a second call is an error and not a repeat of the creation step.
    EXPECT_THROW(child.Build(), InvalidOperationError);
}

}  // namespace
