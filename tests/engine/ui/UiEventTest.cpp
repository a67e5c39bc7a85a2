/*
 * Checks how UiEvent behaves when its listener list changes under it: one test adds and removes
 * listeners from inside a callback, the other destroys the component that a member listener is
 * bound to.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/runtime/Node.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Scene.h"
#include "engine/ui/UiEvent.h"

using namespace engine;

TEST(UiEventTest, ListenersAddedOrRemovedDuringAnInvokeTakeEffectNextTime) {
    UiEvent<int> event;
    std::vector<int> calls;
    UiListenerToken second = 0;
    event.AddListener([&](int v) {
        calls.push_back(v);
        event.RemoveListener(second);
        event.AddListener([&](int w) { calls.push_back(100 + w); });
    });
    second = event.AddListener([&](int v) { calls.push_back(-v); });
    event.Invoke(1);
    // The first listener removes the second before its turn, so -1 never appears. The listener it
    // adds has to wait: Invoke(2) gives 2, then 102 from the one added during Invoke(1), while the
    // one added during Invoke(2) stays silent.
    EXPECT_EQ(calls, std::vector<int>{1});
    calls.clear();
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<int>{2, 102}));
    event.RemoveAllListeners();
    EXPECT_FALSE(event.HasListeners());
    event.RemoveListener(12345);  // unknown token: nothing happens
}

TEST(UiEventTest, MemberListenersEndWithTheirObject) {
    Runtime rt;
    Scene& scene = rt.Scenes().CreateScene("S");
    struct Counter final : Component {
        int n = 0;
        void Count() { ++n; }
    };
    Counter& counter = scene.CreateNode("C").AddComponent<Counter>();
    UiEvent<> event;
    event.AddListener(&counter, &Counter::Count);
    event.Invoke();
    EXPECT_EQ(counter.n, 1);
    DestroyImmediate(counter.GetNode());
    EXPECT_EQ(event.ListenerCount(), 0u);
    event.Invoke();  // would be a use-after-free without the owner check (sanitizer build)
}
