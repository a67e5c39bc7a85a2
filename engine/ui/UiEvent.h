#pragma once
// Listeners of one UI event (a button's click, a drop-down's value change, a pointer event).
//
//   button.OnClick().AddListener(*this, [this] { Close(); });  // ends when `this` is destroyed
//   auto token = button.OnClick().AddListener([] { ... });     // lives as long as the button
//   button.OnClick().RemoveListener(token);
//
// A listener given an owner Object is skipped and dropped once that owner is destroyed, so a
// short-lived window that never removed its listener is never called after its death. Listeners
// run in the order they were added; one added during an invoke first runs on the next invoke; one
// removed during an invoke is not called by it. The event itself may be destroyed by one of its
// listeners (a click that destroys its button at once): the invoke stops there, safely.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/runtime/Object.h"

namespace engine {

using UiListenerToken = std::uint32_t;  // 0 is never a listener

template <class... Args>
class UiEvent {
public:
    UiEvent() = default;
    UiEvent(const UiEvent&) = delete;
    UiEvent& operator=(const UiEvent&) = delete;
    ~UiEvent() {
        for (RaiseFrame* f = raising_; f; f = f->outer) f->eventGone = true;
    }

    UiListenerToken AddListener(std::function<void(Args...)> fn) { return Add(ObjectId{}, std::move(fn)); }
    UiListenerToken AddListener(const Object& owner, std::function<void(Args...)> fn) {
        return Add(owner.Id(), std::move(fn));
    }
    // A member function of an Object: ends with the object.
    template <class C>
    UiListenerToken AddListener(C* object, void (C::*method)(Args...)) {
        return Add(object->Id(), [object, method](Args... args) { (object->*method)(args...); });
    }

    // No-op for a token that is not (or no longer) here.
    void RemoveListener(UiListenerToken token) {
        if (token == 0) return;
        for (auto* list : {&listeners_, &pending_})
            for (Listener& l : *list)
                if (l.token == token) {
                    Drop(l);
                    if (!raising_) Settle();
                    return;
                }
    }
    void RemoveAllListeners() {
        for (auto* list : {&listeners_, &pending_})
            for (Listener& l : *list) Drop(l);
        if (!raising_) Settle();
    }

    void Invoke(Args... args) {
        RaiseFrame frame{raising_};
        raising_ = &frame;
        const std::size_t count = listeners_.size();
        for (std::size_t i = 0; i < count; ++i) {
            Listener& l = listeners_[i];
            if (l.token == 0) continue;
            if (l.owned && !Object::IsAlive(l.owner)) {
                Drop(l);
                continue;
            }
            l.fn(args...);
            if (frame.eventGone) return;  // `this` is gone: touch nothing
        }
        raising_ = frame.outer;
        if (!raising_) Settle();
    }

    // Listeners that would still be called (owners alive).
    std::size_t ListenerCount() const {
        std::size_t n = 0;
        for (const auto* list : {&listeners_, &pending_})
            for (const Listener& l : *list)
                if (l.token != 0 && (!l.owned || Object::IsAlive(l.owner))) ++n;
        return n;
    }
    bool HasListeners() const { return ListenerCount() > 0; }

private:
    struct Listener {
        UiListenerToken token = 0;  // 0: removed, waiting to be compacted
        bool owned = false;
        ObjectId owner;
        std::function<void(Args...)> fn;
    };
    struct RaiseFrame {
        RaiseFrame* outer = nullptr;
        bool eventGone = false;
    };

    UiListenerToken Add(ObjectId owner, std::function<void(Args...)> fn) {
        Listener l{++nextToken_, !owner.IsNull(), owner, std::move(fn)};
        if (nextToken_ == 0) l.token = ++nextToken_;
        // Never grow the array a raise is walking: the running callable would move.
        (raising_ ? pending_ : listeners_).push_back(std::move(l));
        if (!raising_) Settle();
        return nextToken_;
    }
    // Marks only: the arrays shrink in Settle, never under a loop.
    void Drop(Listener& l) {
        l.token = 0;
        dirty_ = true;
    }
    void Settle() {
        if (dirty_) {
            std::erase_if(listeners_, [](const Listener& l) { return l.token == 0; });
            std::erase_if(pending_, [](const Listener& l) { return l.token == 0; });
            dirty_ = false;
        }
        for (Listener& l : pending_) listeners_.push_back(std::move(l));
        pending_.clear();
    }

    std::vector<Listener> listeners_;
    std::vector<Listener> pending_;
    RaiseFrame* raising_ = nullptr;
    UiListenerToken nextToken_ = 0;
    bool dirty_ = false;
};

}  // namespace engine
