// Subscribers that are engine objects end their subscriptions when they die, even when they never
// unsubscribe: a raise after that must neither call them nor touch their memory.
#include <gtest/gtest.h>

#include "engine/core/Event.h"
#include "engine/runtime/Runtime.h"

using namespace engine;

namespace {

struct Listener : Component {
    int calls = 0;
    void OnHit(int v) { calls += v; }
};

class EventLifetimeTest : public ::testing::Test {
protected:
    Runtime rt;
    Scene& scene = rt.Scenes().CreateScene("Test");
    Event<int> hit;
    int survivorCalls = 0;
};

TEST_F(EventLifetimeTest, DestroyedSubscribersAreSkippedAndDroppedInEverySpelling) {
    Node& node = scene.CreateNode("Short-lived");
    auto& dying = node.AddComponent<Listener>();
    auto& survivor = scene.CreateNode("Stays").AddComponent<Listener>();
    hit.Subscribe(&dying, &Listener::OnHit);
    hit.Subscribe<&Listener::OnHit>(&dying);
    hit.Subscribe([&dying](int v) { dying.OnHit(v); }, dying.Id());
    hit.Subscribe<&Listener::OnHit>(&survivor);
    hit.Subscribe([this](int v) { survivorCalls += v; }, survivor.Id());
    hit.Raise(1);
    EXPECT_EQ(dying.calls, 3);
    EXPECT_EQ(hit.ListenerCount(), 5u);

    DestroyImmediate(node);
    EXPECT_TRUE(hit.HasListeners());
    EXPECT_EQ(hit.ListenerCount(), 2u) << "dead subscribers are not listeners";
    hit.Raise(2);  // under the sanitizer build a call into the dead one is a use-after-free
    EXPECT_EQ(survivor.calls, 1 + 2);
    EXPECT_EQ(survivorCalls, 1 + 2);

    // A new object that lands on the dead one's address is a different subscriber.
    auto& reborn = scene.CreateNode("New").AddComponent<Listener>();
    hit.Raise(1);
    EXPECT_EQ(reborn.calls, 0);
    hit.Unsubscribe<&Listener::OnHit>(&reborn);
    EXPECT_EQ(hit.ListenerCount(), 2u);
}

TEST_F(EventLifetimeTest, ASubscriberDestroyedByAnEarlierHandlerOfTheSameRaiseIsNotCalled) {
    Node& node = scene.CreateNode("Victim");
    auto& victim = node.AddComponent<Listener>();
    hit.Subscribe([&node](int) { DestroyImmediate(node); });
    hit.Subscribe(&victim, &Listener::OnHit);
    hit.Raise(1);
    EXPECT_EQ(hit.ListenerCount(), 1u);
}

}  // namespace
