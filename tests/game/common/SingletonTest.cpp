/*
 * Follows which component Locator::Instance() yields as two of them come and go in one scene: the
 * first keeps the role while it lives, and the survivor takes over once it is destroyed.
 */
#include "game/common/Singleton.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Scene.h"

namespace {

struct Locator : Singleton<Locator> {};

TEST(Singleton, TheFirstRegistersASecondLogsAndTheNextIsFoundOnceTheFirstIsGone) {
    engine::Runtime rt;
    engine::Scene& scene = rt.Scenes().CreateScene("Game");
    EXPECT_EQ(Locator::Instance(), nullptr);

    engine::LogCapture log;
    Locator& first = scene.CreateNode("First").AddComponent<Locator>();
    EXPECT_TRUE(log.Lines().empty());
    Locator& second = scene.CreateNode("Second").AddComponent<Locator>();
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "[Singleton] Trying to instantiate a second instance of a singleton class.");
    EXPECT_EQ(Locator::Instance(), &first);

    // Destroyed immediately and not at the end of a frame, so Instance() can be checked without a
    // Step().
    engine::DestroyImmediate(first.GetNode());
    EXPECT_EQ(Locator::Instance(), &second) << "the one left in the scene";
    engine::DestroyImmediate(second.GetNode());
    EXPECT_EQ(Locator::Instance(), nullptr);
}

}  // namespace
