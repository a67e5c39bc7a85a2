#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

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
    EXPECT_EQ(e.ListenerCount(), 3u);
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
