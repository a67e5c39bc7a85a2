/*
 * Maps each parameter type to an Arg, which both describes the dependency for validation and
 * fetches the value at run time. Factory combines a constructor signature with the extra values:
 * ExtraSlots decides at compile time which parameters take an extra, and the rest go through Arg.
 * The same slots drive dependency listing and creation, so Validate checks what creation will
 * later resolve. Inject does the same for a method's parameters, and Instantiate runs a Factory
 * and then Inject.
 */
#pragma once
// How parameters are resolved and objects constructed: the compile-time half of the container.
// Included by Container.h; not meant to be included on its own.
#include <array>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/di/Container.h"

namespace engine::di::detail {

// ---- One parameter ----------------------------------------------------------------------------

// By value: a copy of the bound object (values such as layer masks).
template <class P>
struct Arg {
    using T = std::remove_cv_t<P>;
    static_assert(std::is_copy_constructible_v<T>,
                  "a by-value parameter must be copyable; take it by reference");
    static constexpr Dependency dependency{TypeIdOf<T>(), DependencyKind::Required};
    // Returns a reference; the copy is made only when the argument is passed to the by-value
    // parameter.
    static T& Get(Container& c) { return c.Resolve<T>(); }
};

template <class T>
struct Arg<T&> {
    static constexpr Dependency dependency{TypeIdOf<T>(), DependencyKind::Required};
    // const is dropped for the lookup, so Foo& and const Foo& get the same bound object.
    static std::remove_const_t<T>& Get(Container& c) { return c.Resolve<std::remove_const_t<T>>(); }
};

template <class T>
struct Arg<T&&> {
    // The condition depends on T, so it fails only when such a parameter is really used.
    static_assert(sizeof(T) == 0, "rvalue-reference parameters cannot be injected; take T& or T");
};

template <class T>
struct Arg<T*> {
    static constexpr Dependency dependency{TypeIdOf<T>(), DependencyKind::Optional};
    // Null stands for a missing binding only; several bindings in the nearest scope still throw.
    static T* Get(Container& c) { return c.TryResolve<std::remove_const_t<T>>(); }
};

template <class T>
struct Arg<std::vector<T*>> {
    static constexpr Dependency dependency{TypeIdOf<T>(), DependencyKind::All};
    static std::vector<T*> Get(Container& c) {
        if constexpr (std::is_const_v<T>) {
            auto all = c.ResolveAll<std::remove_const_t<T>>();
            // std::vector<const T*> is a different type from std::vector<T*>, so the pointers are
            // copied across.
            return std::vector<T*>(all.begin(), all.end());
        } else {
            return c.ResolveAll<T>();
        }
    }
};

// More specialised than Arg<T&>, so it wins for this type. Get returns the vector by value and the
// caller's tuple holds it, so the reference is valid only during the call. A non-const
// std::vector<T*>& goes to Arg<T&> instead and needs a binding of the vector itself.
template <class T>
struct Arg<const std::vector<T*>&> : Arg<std::vector<T*>> {};

// What a resolved parameter is held as until the call: references stay references.
template <class P>
using Held = decltype(Arg<P>::Get(std::declval<Container&>()));

// Appends in parameter order and keeps what is already in out.
template <class R, class C, class... A>
void AddMethodDependencies(std::vector<Dependency>& out, R (C::*)(A...)) {
    (out.push_back(Arg<A>::dependency), ...);
}

// ---- Constructor signatures -------------------------------------------------------------------

template <class... P>
struct Signature {};

// Marks bindings whose object is not constructed by the container (instances, factories).
struct NotConstructed {};

template <class T, class F>
struct InjectTraitOf;
template <class T, class R, class... P>
struct InjectTraitOf<T, R(P...)> {
    static_assert(std::is_same_v<R, T>,
                  "`using Inject = X(...)` must name the class itself (a derived class inherits its base's)");
    using type = Signature<P...>;
};

template <class T, class = void>
struct InjectSignatureOf {
    using type = void;
};
// Chosen only when T::Inject exists. An alias inherited from a base is found too, and
// InjectTraitOf then rejects it.
template <class T>
struct InjectSignatureOf<T, std::void_t<typename T::Inject>> {
    using type = typename InjectTraitOf<T, typename T::Inject>::type;
};

// The signature a binding constructs with: the one given at binding, else T::Inject, else none.
template <class T, class Sig>
using EffectiveSignature = std::conditional_t<std::is_void_v<Sig>, typename InjectSignatureOf<T>::type, Sig>;

// Whether To<T>() alone (no WithArguments) can construct T.
template <class T>
constexpr bool kDefaultConstructible =
    !std::is_abstract_v<T> &&
    (!std::is_void_v<typename InjectSignatureOf<T>::type> || std::is_default_constructible_v<T>);

template <class T>
constexpr bool kHasConstruct = requires {
    &T::Construct;
};

// ---- WithArguments matching -------------------------------------------------------------------

// For each constructor parameter, the index of the extra value it takes (-1: resolved), giving
// each extra to the first unclaimed parameter of its decayed type.
template <class Sig, class... E>
struct ExtraSlots;
// For parameters (int, IFoo&, int) and two int extras, slots becomes {0, -1, 1}: the second int
// skips extra 0 because it is already used.
template <class... P, class... E>
struct ExtraSlots<Signature<P...>, E...> {
    static constexpr std::size_t kParams = sizeof...(P);
    static constexpr std::size_t kExtras = sizeof...(E);

    template <class X>
    static constexpr std::array<bool, kExtras> Row() {
        // Types must match exactly after decay, with no conversions: an int extra fills const int&
        // but not float. E itself must already be decayed.
        return {std::is_same_v<std::decay_t<X>, E>...};
    }
    static constexpr std::array<int, kParams> Compute() {
        std::array<std::array<bool, kExtras>, kParams> same{Row<P>()...};
        std::array<int, kParams> slot{};
        std::array<bool, kExtras> used{};
        for (std::size_t i = 0; i < kParams; ++i) {
            slot[i] = -1;
            for (std::size_t k = 0; k < kExtras; ++k)
                if (!used[k] && same[i][k]) {
                    slot[i] = static_cast<int>(k);
                    used[k] = true;
                    break;
                }
        }
        return slot;
    }
    static constexpr std::array<int, kParams> slots = Compute();
    // An extra fills at most one slot, so counting the filled slots is enough. Two int extras for
    // (int, IFoo&) fill one slot, and 1 != 2 fails.
    static constexpr bool AllExtrasUsed() {
        std::size_t n = 0;
        for (int s : slots) n += s >= 0 ? 1 : 0;
        return n == kExtras;
    }
};

// An extra comes back as a reference into the tuple, not moved out, so a transient binding can
// construct from it again. decltype(auto) keeps that reference and still lets Arg return vectors
// by value.
template <int Slot, class P, class Extras>
decltype(auto) Fetch([[maybe_unused]] Container& c, [[maybe_unused]] Extras& extras) {
    if constexpr (Slot >= 0)
        return (std::get<Slot>(extras));
    else
        return Arg<P>::Get(c);
}

// ---- Construction -----------------------------------------------------------------------------

template <class T, class Sig, class... E>
struct Factory;

template <class T, class... P, class... E>
struct Factory<T, Signature<P...>, E...> {
    using Slots = ExtraSlots<Signature<P...>, E...>;
    static_assert(Slots::AllExtrasUsed(),
                  "a WithArguments value matches no constructor parameter of its type");
    static_assert(std::is_constructible_v<T, P...>,
                  "the class has no constructor with the injected signature");

    static std::unique_ptr<T> Create(Container& c, std::tuple<E...>& extras) {
        return CreateIndexed(c, extras, std::index_sequence_for<P...>{});
    }
    static void AddDependencies(std::vector<Dependency>& out) {
        AddIndexed(out, std::index_sequence_for<P...>{});
    }

private:
    template <std::size_t... I>
    static std::unique_ptr<T> CreateIndexed([[maybe_unused]] Container& c,
                                            [[maybe_unused]] std::tuple<E...>& extras,
                                            std::index_sequence<I...>) {
        // Braced initialisation resolves the parameters left to right, so lazy dependencies are
        // created in declaration order on every compiler.
        std::tuple<decltype(Fetch<Slots::slots[I], P>(c, extras))...> held{
            Fetch<Slots::slots[I], P>(c, extras)...};
        // held lives until the constructor returns. Its elements are passed as lvalues, so
        // by-value parameters are copied from them.
        return std::unique_ptr<T>(new T(std::get<I>(held)...));
    }
    // Parameters filled by an extra are left out, so validation asks for no binding of them. Slots
    // {0, -1, 1} record only the second parameter.
    template <std::size_t... I>
    static void AddIndexed([[maybe_unused]] std::vector<Dependency>& out, std::index_sequence<I...>) {
        ((Slots::slots[I] < 0 ? out.push_back(Arg<P>::dependency) : void()), ...);
    }
};

// No signature: the extra values are the whole argument list.
template <class T, class... E>
struct Factory<T, void, E...> {
    // Tested with E& because Create passes the stored values as lvalues. With no extras this
    // requires a default constructor.
    static_assert(std::is_constructible_v<T, E&...>,
                  "cannot construct this class: declare `using Inject = T(...)`, use WithConstructor<...>(), "
                  "or pass its arguments with WithArguments(...)");
    static std::unique_ptr<T> Create(Container&, std::tuple<E...>& extras) {
        return std::apply([](E&... e) { return std::unique_ptr<T>(new T(e...)); }, extras);
    }
    static void AddDependencies(std::vector<Dependency>&) {}
};

template <class T>
void InjectConstruct(Container& c, void* object) {
    c.Inject(*static_cast<T*>(object), &T::Construct);
}

// object must have been a T* when it became void*, as a cast from void* adjusts nothing.
template <class T>
void Delete(void* object) {
    delete static_cast<T*>(object);
}

// The step through From is needed: only a cast between known class types adds the offset of a
// base. object must therefore point to a From.
template <class From, class To>
void* Upcast(void* object) {
    return static_cast<To*>(static_cast<From*>(object));
}

}  // namespace engine::di::detail

namespace engine::di {

template <class O, class C, class R, class... A>
void Container::Inject(O& object, R (C::*method)(A...)) {
    static_assert(std::is_base_of_v<C, O>, "the method must belong to the object's class or a base of it");
    CheckUsable(TypeIdOf<O>(), "inject");
    detail::PathGuard guard(TypeIdOf<O>(), TypeIdOf<O>(), nullptr, true);
    // Braces resolve the arguments left to right, and all of them before the call, so a missing
    // binding throws before the method has started.
    std::tuple<detail::Held<A>...> args{detail::Arg<A>::Get(*this)...};
    std::apply([&](auto&... a) { (object.*method)(a...); }, args);
}

template <class T, class... Extra>
std::unique_ptr<T> Container::Instantiate(Extra&&... extra) {
    CheckUsable(TypeIdOf<T>(), "instantiate");
    std::tuple<std::decay_t<Extra>...> extras(std::forward<Extra>(extra)...);
    std::unique_ptr<T> object;
    {
        // The block ends this entry before Inject pushes its own; otherwise the chain would list T
        // twice during Construct.
        detail::PathGuard guard(TypeIdOf<T>(), TypeIdOf<T>(), nullptr, false);
        using F = detail::Factory<T, typename detail::InjectSignatureOf<T>::type, std::decay_t<Extra>...>;
        object = F::Create(*this, extras);
    }
    // If Construct throws, the unique_ptr deletes the new object; the scope never adopts it.
    if constexpr (detail::kHasConstruct<T>) Inject(*object, &T::Construct);
    return object;
}

}  // namespace engine::di
