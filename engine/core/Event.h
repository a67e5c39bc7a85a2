#pragma once
// Multicast event: handlers run in subscription order. Subscribing the same handler twice calls it
// twice; Unsubscribe removes one subscription (the latest) and is a no-op when absent. Handlers may
// subscribe or unsubscribe during a raise: a handler removed mid-raise is not called, one added
// mid-raise first runs on the next raise. Raising allocates nothing.
//
// Handlers are a flat array of small records; lambdas live in their own heap cells, so a handler
// that subscribes (and grows the array) never moves the callable that is running.
//
// Member handlers come in two spellings with one identity (object, member function), so either
// Unsubscribe removes what either Subscribe added:
//   hit.Subscribe<&Hud::OnHit>(this);     // bound at compile time: one call per handler (hot events)
//   hit.Subscribe(this, &Hud::OnHit);     // member pointer at run time: a trampoline, then the call
//
// Subscriptions end with their subscriber: when the object of a member handler carries a LiveId
// (every engine object does), the event keeps the id and skips and drops the handler once that
// object is gone, even if it never unsubscribed. A lambda can be tied to an object the same way:
//   click.Subscribe([this] { Close(); }, Id());
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Liveness.h"

namespace engine {

// Identifies a lambda subscription so it can be removed later. 0 is never a valid token.
using SubscriptionToken = std::uint64_t;

template <class... Args>
class Event {
public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Member-function handler; identity is (object, member function), as in "-= Handler".
    template <class C, class R>
    void Subscribe(C* object, R (C::*method)(Args...)) {
        Add(Member(object, method, &InvokeMember<C, R>));
    }

    template <class C, class R>
    void Unsubscribe(C* object, R (C::*method)(Args...)) {
        RemoveLatest(Member(object, method, nullptr));
    }

    // The same handler with the method fixed at compile time: the record calls it directly.
    template <auto Method, class C>
    void Subscribe(C* object) {
        using Class = typename MemberOf<decltype(Method)>::Class;
        Add(Member(static_cast<Class*>(object), Method, &InvokeBound<Method, Class>));
    }

    template <auto Method, class C>
    void Unsubscribe(C* object) {
        using Class = typename MemberOf<decltype(Method)>::Class;
        RemoveLatest(Member(static_cast<Class*>(object), Method, nullptr));
    }

    // Any callable; keep the token to unsubscribe. With an `owner`, the subscription also ends
    // when that object dies (the callable is then never called again).
    SubscriptionToken Subscribe(std::function<void(Args...)> fn, LiveId owner = {}) {
        auto cell = std::make_unique<std::function<void(Args...)>>(std::move(fn));
        Entry entry;
        entry.invoke = &InvokeFunction;
        entry.object = cell.get();
        entry.lambda = true;
        entry.key = ++nextToken_;
        entry.owner = owner;
        functions_.push_back(std::move(cell));
        Add(entry);
        return nextToken_;
    }

    void Unsubscribe(SubscriptionToken token) {
        if (token == 0) return;
        for (std::size_t i = 0; i < handlers_.size(); ++i) {
            const Entry& e = handlers_[i];
            if (e.alive && e.lambda && e.key == token) {
                Remove(i);
                return;
            }
        }
    }

    void Raise(Args... args) {
        const std::size_t count = handlers_.size();
        ++raising_;
        for (std::size_t i = 0; i < count; ++i) {
            // Re-read every time: a handler may grow the array or remove a later handler (whose
            // invoker becomes a no-op, so no test is needed here). The trampolines copy what they
            // need before calling.
            Entry& e = handlers_[i];
            if (e.owner.index != 0 && !Liveness::IsAlive(e.owner)) {
                if (e.alive) Remove(i);
                continue;
            }
            e.invoke(e.object, e.method, args...);
        }
        if (--raising_ == 0 && dirty_) Compact();
    }

    void operator()(Args... args) { Raise(args...); }

    // True when at least one live subscription exists ("raise only if it has listeners").
    // Subscribers that died since the last raise do not count.
    bool HasListeners() const {
        if (owned_ == 0) return live_ > 0;
        for (const Entry& e : handlers_)
            if (Listens(e)) return true;
        return false;
    }

    std::size_t ListenerCount() const {
        if (owned_ == 0) return live_;
        std::size_t count = 0;
        for (const Entry& e : handlers_)
            if (Listens(e)) ++count;
        return count;
    }

    // Room for `count` subscriptions: an event that many subscribe to in a hot path (a target's
    // death, heard by every detector it is inside) then takes them without allocating.
    void Reserve(std::size_t count) { handlers_.reserve(count); }

    void Clear() {
        for (Entry& e : handlers_) Kill(e);
        live_ = 0;
        owned_ = 0;
        dirty_ = true;
        if (raising_ == 0) Compact();
    }

private:
    using Invoker = void (*)(void*, const char*, Args...);

    struct Entry {
        Invoker invoke = nullptr;
        void* object = nullptr;
        // Members: the member pointer's type, which tells two classes' equal member-pointer bytes
        // apart; lambdas: their token.
        std::uintptr_t key = 0;
        char method[2 * sizeof(void*)] = {};
        LiveId owner;       // null: lives as long as it stays subscribed
        bool alive = true;  // its invoker does nothing once false
        bool lambda = false;
    };

    template <class M>
    struct MemberOf;
    template <class C, class R>
    struct MemberOf<R (C::*)(Args...)> {
        using Class = C;
    };

    // One address per member-pointer type (not const, so no linker may fold two of them).
    template <class M>
    static inline char kTypeKey = 0;

    template <class C, class M>
    static Entry Member(C* object, M method, Invoker invoke) {
        static_assert(sizeof(method) <= sizeof(Entry::method), "member pointer too large");
        Entry entry;
        entry.invoke = invoke;
        entry.object = object;
        entry.key = reinterpret_cast<std::uintptr_t>(&kTypeKey<M>);
        std::memcpy(entry.method, &method, sizeof(method));
        if constexpr (HasLiveId<C>) {
            if (object) entry.owner = object->Id();
        }
        return entry;
    }

    template <class C, class R>
    static void InvokeMember(void* object, const char* bytes, Args... args) {
        R (C::*method)(Args...);
        std::memcpy(&method, bytes, sizeof(method));
        (static_cast<C*>(object)->*method)(args...);
    }

    template <auto Method, class C>
    static void InvokeBound(void* object, const char*, Args... args) {
        (static_cast<C*>(object)->*Method)(args...);
    }

    static void InvokeFunction(void* cell, const char*, Args... args) {
        (*static_cast<std::function<void(Args...)>*>(cell))(args...);
    }

    static void InvokeNothing(void*, const char*, Args...) {}

    static bool Listens(const Entry& e) {
        return e.alive && (e.owner.index == 0 || Liveness::IsAlive(e.owner));
    }

    // Removed records stay until the raise in progress ends; they must not be called by it.
    static void Kill(Entry& e) {
        e.alive = false;
        e.invoke = &InvokeNothing;
    }

    void Add(const Entry& entry) {
        handlers_.push_back(entry);
        ++live_;
        if (entry.owner.index != 0) ++owned_;
    }

    void RemoveLatest(const Entry& wanted) {
        for (std::size_t i = handlers_.size(); i-- > 0;) {
            const Entry& e = handlers_[i];
            // A dead subscriber's record may share the address of a new object: never match it.
            if (e.alive && !e.lambda && e.object == wanted.object && e.key == wanted.key &&
                e.owner == wanted.owner && std::memcmp(e.method, wanted.method, sizeof(e.method)) == 0) {
                Remove(i);
                return;
            }
        }
    }

    void Remove(std::size_t i) {
        if (handlers_[i].owner.index != 0) --owned_;
        Kill(handlers_[i]);
        --live_;
        dirty_ = true;
        if (raising_ == 0) Compact();
    }

    void Compact() {
        // Lambda cells of dead entries go too; live ones keep their address.
        std::erase_if(functions_, [this](const auto& cell) {
            for (const Entry& e : handlers_)
                if (e.alive && e.object == cell.get()) return false;
            return true;
        });
        std::erase_if(handlers_, [](const Entry& e) { return !e.alive; });
        dirty_ = false;
    }

    std::vector<Entry> handlers_;
    std::vector<std::unique_ptr<std::function<void(Args...)>>> functions_;
    SubscriptionToken nextToken_ = 0;
    std::size_t live_ = 0;
    std::size_t owned_ = 0;  // live records tied to an owner's life
    int raising_ = 0;
    bool dirty_ = false;
};

}  // namespace engine
