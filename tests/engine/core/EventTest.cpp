/*
 * Checks engine::Event by comparing the exact list of calls that a raise leaves behind, so order,
 * repeats and omissions all show. Handlers go in either as a callable, which is removed by its
 * token, or as an object with a member function, which is removed by naming the same pair again.
 * Two tests change the subscriptions from inside a handler while Raise is still running.
 */
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Appends its name and the raised value to a log owned by the test: for a listener named "a",
// raising 1 gives "a1" from On and "aother1" from Other.
struct Listener {
    std::vector<std::string>* log;
    std::string name;
    void On(int v) { log->push_back(name + std::to_string(v)); }
    void Other(int v) { log->push_back(name + "other" + std::to_string(v)); }
};

TEST(Event, HandlersRunInSubscriptionOrderAndTwiceWhenSubscribedTwice) {
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    engine::Event<int> e;
    e.Subscribe(&a, &Listener::On);
    e.Subscribe(&b, &Listener::On);
    e.Subscribe(&a, &Listener::On);
    e.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "a1"}));
}

TEST(Event, UnsubscribeMatchesObjectAndMethodExactlyAndRemovesOne) {
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    engine::Event<int> e;
    e.Subscribe(&a, &Listener::On);
    e.Subscribe(&a, &Listener::On);
    e.Subscribe(&b, &Listener::On);
    e.Unsubscribe(&a, &Listener::Other);  // same object, other method: no-op
    e.Unsubscribe(&b, &Listener::Other);
    e.Unsubscribe(&a, &Listener::On);  // removes one of the two
    e.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a2", "b2"}));
}

TEST(Event, ChangesDuringRaiseDoNotBreakIt) {
    engine::Event<> e;
    std::vector<int> calls;
    // Captured by reference because the real token exists only after the second Subscribe below;
    // the first handler reads it later, during Raise.
    engine::SubscriptionToken second = 0;
    e.Subscribe([&] {
        calls.push_back(1);
        e.Unsubscribe(second);                     // removed mid-raise: not called now
        e.Subscribe([&] { calls.push_back(3); });  // added mid-raise: next raise only
    });
    second = e.Subscribe([&] { calls.push_back(2); });
    e.Raise();
    EXPECT_EQ(calls, (std::vector<int>{1}));
    calls.clear();
    e.Raise();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    // Two at the start, less the removed one, plus one added in each of the two raises: 2 - 1 + 2
    // = 3. The second raise unsubscribes the same token again, which removes nothing.
    EXPECT_EQ(e.ListenerCount(), 3u);
}

TEST(Event, BoundMemberHandlersShareTheirIdentityWithRuntimeOnes) {
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    engine::Event<int> e;
    e.Subscribe<&Listener::On>(&a);
    e.Subscribe(&b, &Listener::On);
    e.Subscribe<&Listener::On>(&a);
    e.Subscribe<&Listener::Other>(&b);
    e.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "a1", "bother1"}));
    e.Unsubscribe(&a, &Listener::On);     // the run-time form removes a bound one
    e.Unsubscribe<&Listener::On>(&b);     // and the bound form a run-time one
    e.Unsubscribe<&Listener::On>(&b);     // absent now: no-op
    e.Unsubscribe<&Listener::Other>(&a);  // other object: no-op
    log.clear();
    e.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a2", "bother2"}));
    EXPECT_EQ(e.ListenerCount(), 2u);
}

struct Padding {
    virtual ~Padding() = default;
    int bytes[3] = {};
};
struct Counter {
    int sum = 0;
    void Add(int v) { sum += v; }
};
struct Unit : Padding, Counter {};  // Counter sits past the start of a Unit

TEST(Event, ABoundHandlerOfABaseClassCallsAndMatchesThatBase) {
    Unit unit;
    engine::Event<int> e;
    // The handler needs the address of the Counter part, not of the Unit; called with the
    // unadjusted pointer, Add would not bring unit.sum to 3.
    e.Subscribe<&Counter::Add>(&unit);
    e.Raise(3);
    EXPECT_EQ(unit.sum, 3);
    // Removal compares against the Counter address, so it matches only if the subscription stored
    // the adjusted pointer.
    e.Unsubscribe(static_cast<Counter*>(&unit), &Counter::Add);
    EXPECT_FALSE(e.HasListeners());
}

struct Remover {
    engine::Event<int>* event;
    Listener* victim;
    void On(int) { event->Unsubscribe<&Listener::On>(victim); }
};

TEST(Event, AMemberHandlerRemovedMidRaiseIsNotCalled) {
    std::vector<std::string> log;
    Listener a{&log, "a"};
    engine::Event<int> e;
    Remover remover{&e, &a};
    // Subscribed ahead of the listener, so the removal happens before the raise reaches it.
    e.Subscribe<&Remover::On>(&remover);
    e.Subscribe<&Listener::On>(&a);
    e.Raise(1);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(e.ListenerCount(), 1u);
}

TEST(Event, HasListenersTracksLiveSubscriptions) {
    engine::Event<int> e;
    EXPECT_FALSE(e.HasListeners());
    auto t = e.Subscribe([](int) {});
    EXPECT_TRUE(e.HasListeners());
    e.Unsubscribe(t);
    e.Unsubscribe(t);  // absent: no-op
    EXPECT_FALSE(e.HasListeners());
}

}  // namespace
