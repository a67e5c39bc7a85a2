/*
 * Turns a chain of calls into one provider record inside the container. Container::Bind and its
 * two siblings add the bindings, then make a Binder that points them at a class and installs a
 * default way to construct it. Later calls edit that same record at once; there is no closing
 * step. To and WithConstructor go through Install, the From... calls go through Fixed, and both
 * overwrite what an earlier source had set. Calls that change the class or the constructor return
 * a Binder of another type, so static_asserts can reject bad combinations while compiling.
 */
#pragma once
// The fluent half of a binding statement (see Container.h for the whole vocabulary). Each call
// rewrites the statement's provider, so the last word wins: Bind<IFoo>().To<Foo>().AsSingle().
// Included by Container.h; not meant to be included on its own.
#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/di/Container.h"
#include "engine/di/Injection.h"

namespace engine::di {

// Impl is the class being bound and Contracts the types it is requested as. Sig tracks the
// constructor choice: void until one is named, a Signature after WithConstructor, NotConstructed
// once the object comes from elsewhere. Only the type carries this; the object itself is just a
// container pointer and a provider index.
template <class Impl, class Sig, class... Contracts>
class Binder {
public:
    Binder(Container& container, std::uint32_t provider) : container_(&container), provider_(provider) {}

    // Creates objects of `U` (which must derive from every contract) for this statement.
    template <class U>
    Binder<U, void, Contracts...> To() {
        static_assert(!std::is_abstract_v<U>, "To<U>() needs a concrete class");
        // The new binder edits the same provider but starts with Sig void, so a constructor chosen
        // before To is forgotten; call WithConstructor after it.
        Binder<U, void, Contracts...> next(*container_, provider_);
        next.Retarget();
        next.InstallDefault();
        return next;
    }

    // The constructor to call, by its parameter types. Give it before WithArguments.
    template <class... P>
    Binder<Impl, detail::Signature<P...>, Contracts...> WithConstructor() {
        static_assert(!std::is_same_v<Sig, detail::NotConstructed>,
                      "this binding does not construct its object");
        static_assert(!std::is_abstract_v<Impl>,
                      "WithConstructor needs a concrete class: call To<U>() first");
        // Installing a new constructor below starts from an empty argument tuple, which would
        // silently drop arguments given earlier.
        if (Provider().hasArguments)
            throw InvalidOperationError("WithConstructor must come before WithArguments in the binding of " +
                                        std::string(TypeNameOf<Impl>()));
        Binder<Impl, detail::Signature<P...>, Contracts...> next(*container_, provider_);
        next.Install(std::tuple<>{});
        return next;
    }

    // Values for constructor parameters of their type (copied; each construction gets the same).
    template <class... A>
    Binder& WithArguments(A&&... args) {
        static_assert(!std::is_same_v<Sig, detail::NotConstructed>,
                      "this binding does not construct its object");
        static_assert(!std::is_abstract_v<Impl>, "WithArguments needs a concrete class: call To<U>() first");
        // Install rebuilds the factory from these values alone, so a second WithArguments replaces
        // the first set instead of adding to it.
        Install(std::tuple<std::decay_t<A>...>(std::forward<A>(args)...));
        Provider().hasArguments = true;
        return *this;
    }

    Binder& AsSingle() {
        Provider().single = true;
        return *this;
    }
    Binder& AsTransient() {
        Provider().single = false;
        return *this;
    }
    Binder& NonLazy() {
        Provider().nonLazy = true;
        return *this;
    }

    template <class U>
    Binder<U, detail::NotConstructed, Contracts...> FromInstance(U& object) {
        static_assert(!std::is_const_v<U>,
                      "bind a non-const object: the container hands out non-const references");
        // Fixed clears the instance fields, so it has to run before they are filled in.
        auto next = Fixed<U>();
        detail::Provider& p = Provider();
        // The address is stored as a U, the same type Retarget set the contract casts to start
        // from. No destroy function is set: the object still belongs to the caller.
        p.instance = static_cast<void*>(&object);
        if constexpr (std::is_base_of_v<Object, U>) p.instanceId = static_cast<Object&>(object).Id();
        p.single = true;
        return next;
    }
    template <class U>
    Binder<U, detail::NotConstructed, Contracts...> FromInstance(U* object) {
        // Fails at the binding statement, where the mistake is, and not at some later request.
        if (!object)
            throw ArgumentError("object",
                                "FromInstance was given no object for " + std::string(TypeNameOf<U>()));
        return FromInstance(*object);
    }

    // A copy of `value`, owned by the scope.
    template <class V>
    Binder<std::decay_t<V>, detail::NotConstructed, Contracts...> FromValue(V&& value) {
        using U = std::decay_t<V>;
        auto next = Fixed<U>();
        detail::Provider& p = Provider();
        p.instance = new U(std::forward<V>(value));
        p.single = true;
        // Ownership travels through Adopt with a matching deleter, while the provider's own
        // destroy stays null as Fixed left it.
        container_->Adopt(p.instance, &detail::Delete<U>);
        return next;
    }

    // fn() or fn(Container&) returning std::unique_ptr<U>; the scope owns the result.
    template <class F>
    auto FromFactory(F fn) {
        using R = decltype(Call(fn, *container_));
        using U = typename R::element_type;
        static_assert(std::is_same_v<R, std::unique_ptr<U>>,
                      "FromFactory's function must return std::unique_ptr<U>");
        auto next = Fixed<U>();
        detail::Provider& p = Provider();
        // release() gives up the unique_ptr's ownership, so the raw pointer must be paired with
        // the destroy function set next.
        p.create = [fn = std::move(fn)](Container& c) mutable -> void* { return Call(fn, c).release(); };
        p.destroy = &detail::Delete<U>;
        // What the function resolves from the container cannot be read from its type, so the empty
        // dependency list must not be taken as complete.
        p.dependenciesKnown = false;
        return next;
    }

    // fn() or fn(Container&) returning U& or U*: an object someone else owns, fetched on request.
    template <class F>
    auto FromMethod(F fn) {
        using R = decltype(Call(fn, *container_));
        static_assert(std::is_reference_v<R> || std::is_pointer_v<R>,
                      "FromMethod's function must return U& or U*");
        using U = std::remove_pointer_t<std::remove_reference_t<R>>;
        static_assert(!std::is_const_v<U>, "FromMethod must give a non-const object");
        auto next = Fixed<U>();
        detail::Provider& p = Provider();
        // Both return styles are reduced to an address. destroy stays null because the object has
        // another owner.
        p.create = [fn = std::move(fn)](Container& c) mutable -> void* {
            if constexpr (std::is_pointer_v<R>)
                return static_cast<void*>(Call(fn, c));
            else
                return static_cast<void*>(&Call(fn, c));
        };
        p.dependenciesKnown = false;
        return next;
    }

private:
    template <class I, class S, class... C>
    friend class Binder;
    friend class Container;

    detail::Provider& Provider() { return container_->ProviderAt(provider_); }

    template <class F>
    static decltype(auto) Call(F& fn, Container& c) {
        // A callable that accepts a Container& is given one, even if it could also be called with
        // no arguments.
        if constexpr (std::is_invocable_v<F&, Container&>)
            return fn(c);
        else
            return fn();
    }

    // Points the statement's contracts at `Impl` objects.
    void Retarget() {
        static_assert((std::is_convertible_v<Impl*, Contracts*> && ...),
                      "the concrete class must derive (publicly) from every contract it is bound to");
        detail::Provider& p = Provider();
        p.concrete = TypeIdOf<Impl>();
        // The statement's bindings sit side by side from firstBinding, in the order of Contracts.
        // With firstBinding 4, Bind<IA, IB>().To<Foo>() sets entry 4 to cast Foo to IA and entry 5
        // to cast Foo to IB.
        std::uint32_t i = p.firstBinding;
        ((container_->BindingAt(i++).cast = &detail::Upcast<Impl, Contracts>), ...);
    }

    // An object source that the container does not construct: clears what construction set.
    template <class U>
    Binder<U, detail::NotConstructed, Contracts...> Fixed() {
        Binder<U, detail::NotConstructed, Contracts...> next(*container_, provider_);
        next.Retarget();
        // single and nonLazy are left alone, so AsSingle or NonLazy given before a From... call
        // still counts.
        detail::Provider& p = Provider();
        p.create = nullptr;
        p.destroy = nullptr;
        p.inject = nullptr;
        p.dependencies.clear();
        p.dependenciesKnown = true;
        p.hasArguments = false;
        p.instance = nullptr;
        p.instanceId = {};
        return next;
    }

    void InstallDefault() {
        if constexpr (detail::kDefaultConstructible<Impl>) {
            Install(std::tuple<>{});
        } else {
            // Abstract, or needs arguments: WithArguments, To<> or a From... must follow.
            detail::Provider& p = Provider();
            p.create = nullptr;
            p.instance = nullptr;
            p.instanceId = {};
            p.dependencies.clear();
        }
    }

    template <class... E>
    void Install(std::tuple<E...> extras) {
        using F = detail::Factory<Impl, detail::EffectiveSignature<Impl, Sig>, E...>;
        detail::Provider& p = Provider();
        // The closure owns the argument tuple for as long as the provider keeps it, and passes
        // that same tuple to each construction.
        p.create = [extras = std::move(extras)](Container& c) mutable -> void* {
            return F::Create(c, extras).release();
        };
        p.destroy = &detail::Delete<Impl>;
        p.instance = nullptr;
        p.instanceId = {};
        // Emptied before the new list is added; otherwise rewriting the statement would leave the
        // previous constructor's dependencies behind.
        p.dependencies.clear();
        p.dependenciesKnown = true;
        F::AddDependencies(p.dependencies);
        // A Construct method is a second point of injection, so its parameters count as
        // dependencies along with the constructor's.
        if constexpr (detail::kHasConstruct<Impl>) {
            p.inject = &detail::InjectConstruct<Impl>;
            detail::AddMethodDependencies(p.dependencies, &Impl::Construct);
        } else {
            p.inject = nullptr;
        }
    }

    Container* container_;
    std::uint32_t provider_;
};

template <class Contract, class... More>
auto Container::Bind() {
    // Contract appears twice: as the class to build until To<> names another, and as the first
    // contract. The type ids must be listed in the same order as Contracts, because Retarget
    // matches them by position.
    Binder<Contract, void, Contract, More...> binder(
        *this, AddBindings({TypeIdOf<Contract>(), TypeIdOf<More>()...}));
    binder.Retarget();
    binder.InstallDefault();
    return binder;
}

template <class Impl, class... Interfaces>
auto Container::BindInterfacesTo() {
    static_assert(sizeof...(Interfaces) > 0, "name the interfaces: C++ cannot list a class's bases");
    static_assert(!std::is_abstract_v<Impl>, "BindInterfacesTo needs a concrete class");
    // Impl is not among the contracts here, so this statement adds no binding for the class
    // itself.
    Binder<Impl, void, Interfaces...> binder(*this, AddBindings({TypeIdOf<Interfaces>()...}));
    binder.Retarget();
    binder.InstallDefault();
    return binder;
}

template <class Impl, class... Interfaces>
auto Container::BindInterfacesAndSelfTo() {
    static_assert(!std::is_abstract_v<Impl>, "BindInterfacesAndSelfTo needs a concrete class");
    // The class and its interfaces share one provider, so with AsSingle they all lead to the same
    // object.
    Binder<Impl, void, Impl, Interfaces...> binder(
        *this, AddBindings({TypeIdOf<Impl>(), TypeIdOf<Interfaces>()...}));
    binder.Retarget();
    binder.InstallDefault();
    return binder;
}

}  // namespace engine::di
