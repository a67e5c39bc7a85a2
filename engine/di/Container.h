#pragma once
// Dependency-injection container with nested scopes (a game scope, one level scope per level).
//
//   di::Container game(nullptr, "game");
//   game.Bind<GameBalanceConfig>().FromInstance(GameBalanceConfig::Instance());
//   game.Build();
//   di::Container level(&game, "level");
//   level.BindInterfacesTo<EnergyStorage, IEnergyStorage>().AsSingle().WithArguments(0, 0);
//   level.BindInterfacesAndSelfTo<GameLevelSystem, ISystem>().AsSingle().NonLazy();
//   level.Build();                        // checks every dependency, creates the non-lazy objects
//   level.Resolve<IEnergyStorage>();      // walks up to `game` when `level` has no binding
//
// Bindings (each Bind call is one binding statement with one object source):
//   Bind<IFoo>().To<Foo>()             creates Foo (constructor arguments resolved, see below)
//   Bind<Foo>()                        the same with Foo as its own concrete type
//   BindInterfacesTo<Foo, IA, IB>()    one source for IA and IB (C++ cannot list a class's bases,
//   BindInterfacesAndSelfTo<Foo, IA>() so the contracts are named); ...AndSelf also binds Foo
//   .AsSingle()                        one object per binding statement in this scope, shared by
//                                      all its contracts; default is a new object per request
//   .NonLazy()                         created by Build() even when nobody asks for it
//   .FromInstance(obj)                 an existing object; not owned, never destroyed here (a
//                                      scene object is checked alive on every resolve)
//   .FromValue(v)                      a copy owned by the scope (plain values: layer masks)
//   .FromFactory(fn)                   fn() or fn(Container&) returns std::unique_ptr<U>; owned
//   .FromMethod(fn)                    fn() or fn(Container&) returns U& or U*; not owned
//   .WithConstructor<P...>()           the constructor to call (else Foo::Inject, else Foo())
//   .WithArguments(a...)               values for constructor parameters of their (decayed) type,
//                                      taken in order; without a signature: Foo(a...)
//
// Constructor and Construct parameters resolve by their declared type:
//   T& / const T&          Resolve<T>() (missing: error)
//   T*                     TryResolve<T>() (missing: null)
//   std::vector<T*>        ResolveAll<T>() (by value or const&)
//   T (by value)           a copy of Resolve<T>()
//   Container&             the scope that owns the binding being created ("the instantiator")
// A class names its injected constructor with `using Inject = Foo(IBar&, Baz*);`. Objects the
// container creates through To<>/Bind<> also get their `Construct` member called, when it has one
// (a single, non-overloaded member), right after construction.
//
// Lifetime: a scope owns what it created (To<>, FromValue, FromFactory, transients too) and destroys
// it in reverse creation order when destroyed, after destroying its child scopes. Resolving in a
// destroyed scope throws. The container is single-threaded, like the rest of the frame.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/di/TypeId.h"
#include "engine/runtime/Object.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace engine::di {

class Container;
template <class Impl, class Sig, class... Contracts>
class Binder;

// Which scopes ResolveAll reads: this one only, or this one then each parent (nearest first).
enum class Lookup { Local, WithParents };

namespace detail {

enum class DependencyKind { Required, Optional, All };

struct Dependency {
    TypeId type;
    DependencyKind kind;
};

// The object source of one binding statement, shared by all its contracts.
struct Provider {
    TypeId concrete = nullptr;
    std::function<void*(Container&)> create;      // returns the concrete object; null: no source yet
    void (*destroy)(void*) = nullptr;             // set when the scope owns what `create` returns
    void (*inject)(Container&, void*) = nullptr;  // the concrete type's Construct, if any
    std::vector<Dependency> dependencies;         // known for constructed types, not for factories
    bool dependenciesKnown = true;
    bool single = false;
    bool nonLazy = false;
    bool hasArguments = false;
    bool constructing = false;
    void* instance = nullptr;        // the concrete object once it exists (singles and instances)
    ObjectId instanceId;             // set when `instance` is a scene object that may be destroyed first
    std::uint32_t firstBinding = 0;  // its contracts' bindings are contiguous from here
};

struct Binding {
    TypeId contract;
    std::uint32_t provider;
    void* (*cast)(void*);  // concrete object -> contract pointer (bases may sit at offsets)
};

// Records what is being resolved, for the messages of missing bindings and cycles.
class PathGuard {
public:
    PathGuard(TypeId contract, TypeId concrete, const Provider* provider, bool construct);
    ~PathGuard();
    PathGuard(const PathGuard&) = delete;
    PathGuard& operator=(const PathGuard&) = delete;
};

}  // namespace detail

class Container {
public:
    // A root scope, or a child of `parent` (which must outlive it or destroys it first).
    explicit Container(Container* parent = nullptr, std::string name = {});
    ~Container();
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    const std::string& Name() const { return name_; }
    Container* Parent() const { return parent_; }
    bool IsBuilt() const { return built_; }
    bool IsDestroyed() const { return destroyed_; }

    // --- Binding (only before Build) ---
    template <class Contract, class... More>
    auto Bind();
    template <class Impl, class... Interfaces>
    auto BindInterfacesTo();
    template <class Impl, class... Interfaces>
    auto BindInterfacesAndSelfTo();

    // Ends binding: checks that every constructor and Construct dependency of this scope's bindings
    // resolves (missing: KeyNotFoundError; cycles and ambiguities: InvalidOperationError), then
    // creates the non-lazy objects in binding order. The parent must be built first.
    void Build();
    // Destroys child scopes (latest first), then every object this scope created, latest first.
    // Afterwards every call but Destroy throws. The destructor calls it.
    void Destroy();

    // --- Resolving ---
    // The one object bound to T here or in the nearest parent that binds it. Missing:
    // KeyNotFoundError naming T; several bindings in that scope: InvalidOperationError.
    template <class T>
    T& Resolve() {
        return *static_cast<T*>(ResolveRaw(TypeIdOf<T>(), true));
    }
    // As Resolve, but null when nothing binds T.
    template <class T>
    T* TryResolve() {
        return static_cast<T*>(ResolveRaw(TypeIdOf<T>(), false));
    }
    // Every object bound to T in binding order: this scope first, then each parent (nearest first).
    template <class T>
    std::vector<T*> ResolveAll(Lookup lookup = Lookup::WithParents) {
        std::vector<void*> raw;
        ResolveAllRaw(TypeIdOf<T>(), lookup, raw);
        std::vector<T*> out;
        out.reserve(raw.size());
        for (void* p : raw) out.push_back(static_cast<T*>(p));
        return out;
    }
    template <class T>
    bool HasBinding(Lookup lookup = Lookup::WithParents) const {
        return HasBindingRaw(TypeIdOf<T>(), lookup);
    }

    // Calls `method` on `object` with each parameter resolved (components' Construct).
    template <class O, class C, class R, class... A>
    void Inject(O& object, R (C::*method)(A...));
    // A new T with its constructor resolved like a binding's (T::Inject or T()), extra values matched
    // by type as in WithArguments, and its Construct called. The caller owns it.
    template <class T, class... Extra>
    std::unique_ptr<T> Instantiate(Extra&&... extra);

    // Instantiates a template of the runtime's TemplateLibrary, calling the registered Construct of
    // each of its components from this scope before any of them wakes (see ComponentInjection.h).
    Node& InstantiateTemplate(const std::string& name, Node* parent, Vector3 position, Quaternion rotation);
    Node& InstantiateTemplate(const std::string& name, Scene& scene, Vector3 position, Quaternion rotation);
    // Wakes an instance built ahead by TemplateLibrary::Prepare under `parent` (null: at the roots of
    // its scene), injected from this scope as InstantiateTemplate would have.
    void ActivatePrepared(Node& root, bool wantsActive, Node* parent, Vector3 position, Quaternion rotation);

private:
    template <class Impl, class Sig, class... Contracts>
    friend class Binder;

    struct Owned {
        void* object;
        void (*destroy)(void*);
    };
    struct Found {
        Container* owner = nullptr;
        const std::vector<std::uint32_t>* bindings = nullptr;
    };

    // Adds one binding statement: a provider and one binding per contract; returns the provider.
    std::uint32_t AddBindings(std::initializer_list<TypeId> contracts);
    detail::Provider& ProviderAt(std::uint32_t index) { return *providers_[index]; }
    detail::Binding& BindingAt(std::uint32_t index) { return bindings_[index]; }
    void Adopt(void* object, void (*destroy)(void*)) { owned_.push_back({object, destroy}); }

    void* ResolveRaw(TypeId type, bool required);
    void ResolveAllRaw(TypeId type, Lookup lookup, std::vector<void*>& out);
    bool HasBindingRaw(TypeId type, Lookup lookup) const;
    Found FindNearest(TypeId type) const;
    void* Provide(detail::Binding binding);  // a copy: creating may grow bindings_
    void* Create(detail::Provider& provider, TypeId contract);
    void CheckUsable(TypeId type, const char* action) const;
    void CheckBindable(TypeId type) const;
    void Validate();

    Container* parent_;
    std::string name_;
    std::vector<Container*> children_;
    std::vector<std::unique_ptr<detail::Provider>> providers_;
    std::vector<detail::Binding> bindings_;
    std::unordered_map<TypeId, std::vector<std::uint32_t>> index_;  // contract -> bindings, in order
    std::vector<Owned> owned_;                                      // in creation order
    bool built_ = false;
    bool destroyed_ = false;
};

}  // namespace engine::di

#include "engine/di/Binder.h"
