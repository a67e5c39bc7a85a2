#pragma once
// Multicast event: handlers run in subscription order. Subscribing the same handler twice calls it
// twice; Unsubscribe removes one subscription (the latest) and is a no-op when absent. Handlers may
// subscribe or unsubscribe during a raise: a handler removed mid-raise is not called, one added
// mid-raise first runs on the next raise. Raising allocates nothing.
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
        auto entry = std::make_unique<Entry>();
        entry->object = object;
        static_assert(sizeof(method) <= sizeof(entry->method), "member pointer too large");
        std::memcpy(entry->method, &method, sizeof(method));
        entry->invoke = &InvokeMember<C, R>;
        handlers_.push_back(std::move(entry));
    }

    template <class C, class R>
    void Unsubscribe(C* object, R (C::*method)(Args...)) {
        char bytes[sizeof(Entry::method)] = {};
        std::memcpy(bytes, &method, sizeof(method));
        Invoker invoke = &InvokeMember<C, R>;
        for (std::size_t i = handlers_.size(); i-- > 0;) {
            Entry& e = *handlers_[i];
            if (e.alive && e.object == object && e.invoke == invoke &&
                std::memcmp(e.method, bytes, sizeof(bytes)) == 0) {
                Remove(i);
                return;
            }
        }
    }

    // Any callable; keep the token to unsubscribe.
    SubscriptionToken Subscribe(std::function<void(Args...)> fn) {
        auto entry = std::make_unique<Entry>();
        entry->token = ++nextToken_;
        entry->function = std::move(fn);
        handlers_.push_back(std::move(entry));
        return nextToken_;
    }

    void Unsubscribe(SubscriptionToken token) {
        if (token == 0) return;
        for (std::size_t i = 0; i < handlers_.size(); ++i) {
            if (handlers_[i]->alive && handlers_[i]->token == token) {
                Remove(i);
                return;
            }
        }
    }

    void Raise(Args... args) {
        const std::size_t count = handlers_.size();
        ++raising_;
        for (std::size_t i = 0; i < count; ++i) {
            // Entries live on the heap, so a handler that subscribes (growing the vector) during
            // its own call does not move the entry it runs from.
            Entry& e = *handlers_[i];
            if (!e.alive) continue;
            if (e.invoke)
                e.invoke(e.object, e.method, args...);
            else
                e.function(args...);
        }
        if (--raising_ == 0 && dirty_) Compact();
    }

    void operator()(Args... args) { Raise(args...); }

    // True when at least one live subscription exists ("raise only if it has listeners").
    bool HasListeners() const {
        for (const auto& e : handlers_)
            if (e->alive) return true;
        return false;
    }

    std::size_t ListenerCount() const {
        std::size_t n = 0;
        for (const auto& e : handlers_) n += e->alive ? 1 : 0;
        return n;
    }

    void Clear() {
        if (raising_ > 0) {
            for (auto& e : handlers_) e->alive = false;
            dirty_ = true;
        } else {
            handlers_.clear();
        }
    }

private:
    using Invoker = void (*)(void*, const char*, Args...);

    struct Entry {
        void* object = nullptr;
        char method[2 * sizeof(void*)] = {};
        Invoker invoke = nullptr;
        std::function<void(Args...)> function;
        SubscriptionToken token = 0;
        bool alive = true;
    };

    template <class C, class R>
    static void InvokeMember(void* object, const char* bytes, Args... args) {
        R (C::*method)(Args...);
        std::memcpy(&method, bytes, sizeof(method));
        (static_cast<C*>(object)->*method)(args...);
    }

    void Remove(std::size_t i) {
        if (raising_ > 0) {
            handlers_[i]->alive = false;
            dirty_ = true;
        } else {
            handlers_.erase(handlers_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }

    void Compact() {
        std::erase_if(handlers_, [](const std::unique_ptr<Entry>& e) { return !e->alive; });
        dirty_ = false;
    }

    std::vector<std::unique_ptr<Entry>> handlers_;
    SubscriptionToken nextToken_ = 0;
    int raising_ = 0;
    bool dirty_ = false;
};

}  // namespace engine
