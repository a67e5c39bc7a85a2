#pragma once
// A handler that one tutorial step needs and nothing after it: it ends when the step lets go of it
// (Reset), when the step's routine is stopped (its locals are destroyed), or when the object that
// owns the event dies first, whichever comes first. Unsubscribing never touches a dead event.
//
//   bool clicked = false;
//   StepSubscription click(card.OnClick, card, [&clicked](UI::Cards::CardView&) { clicked = true; });
//   co_await engine::Wait::Until([&] { return clicked; });
//   click.Reset();
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/Event.h"
#include "engine/runtime/Object.h"

namespace Tutorial {

template <class... Args>
class StepSubscription {
public:
    StepSubscription(engine::Event<Args...>& event, const engine::Object& eventOwner,
                     std::type_identity_t<std::function<void(Args...)>> handler)
        : event_(&event), owner_(eventOwner.Id()), token_(event.Subscribe(std::move(handler))) {}
    ~StepSubscription() { Reset(); }
    StepSubscription(const StepSubscription&) = delete;
    StepSubscription& operator=(const StepSubscription&) = delete;

    void Reset() {
        if (event_ && engine::Object::IsAlive(owner_)) event_->Unsubscribe(token_);
        event_ = nullptr;
    }

private:
    engine::Event<Args...>* event_;
    engine::ObjectId owner_;
    engine::SubscriptionToken token_;
};

}  // namespace Tutorial
