/*
 * Checks helpers that run an action on a value, pick a random element and destroy the children of
 * a node. For the last, each child carries a Tag that writes its node's name to g_destroyed, which
 * shows both when and in what order the children go.
 */
#include "game/common/WowExtensions.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/runtime/Runtime.h"

using Extensions::WowExtensions;

namespace {

// Shared by the tests in this file, so SetUp empties it before names are compared.
std::vector<std::string> g_destroyed;

struct Tag : engine::Component {
    void OnDestroy() override { g_destroyed.push_back(GetNode().Name()); }
};

TEST(WowExtensions, WithRunsTheActionAndReturnsSelf) {
    int value = 1;
    int& same = WowExtensions::With(value, [](int& v) { v = 5; });
    EXPECT_EQ(&same, &value);
    EXPECT_EQ(value, 5);
    // Calling an empty std::function throws std::bad_function_call, so With() has to skip it, and
    // the value stays 5.
    std::function<void(int&)> none;
    WowExtensions::With(value, none);
    EXPECT_EQ(value, 5);
    int* pointer = WowExtensions::With(&value, [](int* v) { *v = 7; });
    EXPECT_EQ(pointer, &value);
    EXPECT_EQ(value, 7);
}

TEST(WowExtensions, GetRandomElementPicksEveryElementAndNothingFromNothing) {
    EXPECT_EQ(WowExtensions::GetRandomElement<int>(nullptr), nullptr);
    EXPECT_EQ(WowExtensions::GetRandomElement(std::vector<int>{}), nullptr);
    engine::Random::Global().Seed(3);
    const std::vector<std::string> list = {"a", "b", "c"};
    std::set<std::string> seen;
    // With even odds, the chance of missing one of three elements in 200 draws is about 3 *
    // (2/3)^200, practically zero.
    for (int i = 0; i < 200; ++i) {
        const std::string* pick = WowExtensions::GetRandomElement(list);
        ASSERT_NE(pick, nullptr);
        // The pick must point into the caller's own vector, not at a copy.
        ASSERT_TRUE(pick >= list.data() && pick < list.data() + list.size());
        seen.insert(*pick);
    }
    EXPECT_EQ(seen.size(), 3u);
}

class DestroyChildrenTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_destroyed.clear();
        for (const char* name : {"c0", "c1", "c2"}) parent.CreateChild(name).AddComponent<Tag>();
    }
    engine::Runtime rt;
    engine::Scene& scene = rt.Scenes().CreateScene("Test");
    engine::Node& parent = scene.CreateNode("Parent");
};

TEST_F(DestroyChildrenTest, ImmediateDestroysAtOnceLastChildFirst) {
    WowExtensions::DestroyChildren(parent, true);
    EXPECT_EQ(parent.ChildCount(), 0u);
    EXPECT_EQ(g_destroyed, (std::vector<std::string>{"c2", "c1", "c0"}));
}

TEST_F(DestroyChildrenTest, DeferredWaitsForTheEndOfTheFrame) {
    WowExtensions::DestroyChildren(parent, false);
    EXPECT_EQ(parent.ChildCount(), 3u);
    EXPECT_TRUE(g_destroyed.empty());
    rt.Step(1.0f / 60);
    EXPECT_EQ(parent.ChildCount(), 0u);
    EXPECT_EQ(g_destroyed.size(), 3u);
    EXPECT_EQ(scene.Roots().size(), 1u) << "the parent itself stays";
}

}  // namespace
