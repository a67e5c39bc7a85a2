#pragma once
// Multicast event: handlers run in subscription order. Subscribing the same handler twice calls it
// twice; Unsubscribe removes one subscription (the latest) and is a no-op when absent. Handlers may
// subscribe or unsubscribe during a raise: a handler removed mid-raise is not called, one added
// mid-raise first runs on the next raise. Raising allocates nothing.
//
// Handlers are a flat array of small records; lambdas live in their own heap cells, so a handler
// that subscribes (and grows the array) never moves the callable that is running.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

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
        Entry entry;
        entry.object = object;
        static_assert(sizeof(method) <= sizeof(entry.method), "member pointer too large");
        std::memcpy(entry.method, &method, sizeof(method));
        entry.invoke = &InvokeMember<C, R>;
        handlers_.push_back(entry);
    }

    template <class C, class R>
    void Unsubscribe(C* object, R (C::*method)(Args...)) {
        char bytes[sizeof(Entry::method)] = {};
        std::memcpy(bytes, &method, sizeof(method));
        Invoker invoke = &InvokeMember<C, R>;
        for (std::size_t i = handlers_.size(); i-- > 0;) {
            Entry& e = handlers_[i];
            if (e.alive && e.object == object && e.invoke == invoke &&
                std::memcmp(e.method, bytes, sizeof(bytes)) == 0) {
                Remove(i);
                return;
            }
        }
    }

    // Any callable; keep the token to unsubscribe.
    SubscriptionToken Subscribe(std::function<void(Args...)> fn) {
        auto cell = std::make_unique<std::function<void(Args...)>>(std::move(fn));
        Entry entry;
        entry.object = cell.get();
        entry.invoke = &InvokeFunction;
        entry.token = ++nextToken_;
        functions_.push_back(std::move(cell));
        handlers_.push_back(entry);
        return nextToken_;
    }

    void Unsubscribe(SubscriptionToken token) {
        if (token == 0) return;
        for (std::size_t i = 0; i < handlers_.size(); ++i) {
            if (handlers_[i].alive && handlers_[i].token == token) {
                Remove(i);
                return;
            }
        }
    }

    void Raise(Args... args) {
        const std::size_t count = handlers_.size();
        ++raising_;
        for (std::size_t i = 0; i < count; ++i) {
            // The trampoline copies the member pointer out before it calls, so a handler that grows
            // the array cannot invalidate what is being called.
            const Entry& e = handlers_[i];
            if (e.alive) e.invoke(e.object, e.method, args...);
        }
        if (--raising_ == 0 && dirty_) Compact();
    }

    void operator()(Args... args) { Raise(args...); }

    // True when at least one live subscription exists ("raise only if it has listeners").
    bool HasListeners() const {
        for (const Entry& e : handlers_)
            if (e.alive) return true;
        return false;
    }

    std::size_t ListenerCount() const {
        std::size_t n = 0;
        for (const Entry& e : handlers_) n += e.alive ? 1 : 0;
        return n;
    }

    void Clear() {
        for (Entry& e : handlers_) e.alive = false;
        dirty_ = true;
        if (raising_ == 0) Compact();
    }

private:
    using Invoker = void (*)(void*, const char*, Args...);

    struct Entry {
        void* object = nullptr;
        char method[2 * sizeof(void*)] = {};
        Invoker invoke = nullptr;
        SubscriptionToken token = 0;
        bool alive = true;
    };

    template <class C, class R>
    static void InvokeMember(void* object, const char* bytes, Args... args) {
        R (C::*method)(Args...);
        std::memcpy(&method, bytes, sizeof(method));
        (static_cast<C*>(object)->*method)(args...);
    }

    static void InvokeFunction(void* cell, const char*, Args... args) {
        (*static_cast<std::function<void(Args...)>*>(cell))(args...);
    }

    void Remove(std::size_t i) {
        handlers_[i].alive = false;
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
    int raising_ = 0;
    bool dirty_ = false;
};

}  // namespace engine
