/*
 * Drives scene loading and unloading through a Runtime and counts component callbacks to tell
 * which nodes came and went. The fixture sets up three build entries: 0 and 1 are built in code
 * with one counted node each, and 2 is read from a JSON file with eight. Deferred calls take
 * effect inside rt.Step, so the tests compare the state before and after a step. The counts are
 * static, shared by all scenes, and reset before each test.
 */
#include <gtest/gtest.h>

#include "engine/runtime/ComponentRegistry.h"
#include "engine/runtime/Runtime.h"
#include "tests/support/TempDir.h"

using namespace engine;

namespace {

struct Marker : Component {
    int value = 0;
};

struct Counter : Component {
    // Static, so the totals can still be read after the components and their scene are gone.
    static int awakes;
    static int destroys;
    void Awake() override { ++awakes; }
    void OnDestroy() override { ++destroys; }
};
int Counter::awakes = 0;
int Counter::destroys = 0;

std::function<void(Scene&)> Builder(int value, int roots = 1) {
    return [value, roots](Scene& s) {
        for (int i = 0; i < roots; ++i) {
            Node& n = s.CreateNode("Root" + std::to_string(i));
            n.AddComponent<Marker>().value = value;
            n.AddComponent<Counter>();
        }
    };
}

class SceneManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Counter::awakes = Counter::destroys = 0;
        // The JSON gives its component type as text, so the name has to be registered before a
        // test loads entry 2.
        ComponentRegistry::Instance().Register<Counter>("Counter");
        std::string level = R"({"name": "Level", "nodes": [)";
        for (int i = 0; i < 8; ++i)
            level += std::string(i ? "," : "") + R"({"components": [{"type": "Counter"}]})";
        testsupport::WriteFile(dir.Path() / "level.json", level + "]}");
        rt.Scenes().SetBuildList(
            {{"Start", "", Builder(0)}, {"Game", "", Builder(1)}, {"Level", dir / "level.json", nullptr}});
    }
    Runtime rt;
    testsupport::TempDir dir;
};

TEST_F(SceneManagerTest, LoadByIndexReplacesAtEndOfFrameAndKeepsPersistentNodes) {
    SceneManager& sm = rt.Scenes();
    sm.LoadSceneImmediate(0);
    Node& keeper = sm.GetSceneAt(0).CreateNode("Keeper");
    // The keeper gets no Counter, so the destroy count below covers just the one node of scene 0.
    keeper.AddComponent<Marker>().value = 99;
    sm.DontDestroyOnLoad(keeper);
    Ref<Node> keep(&keeper);

    sm.LoadScene(1);
    EXPECT_EQ(sm.GetSceneAt(0).BuildIndex(), 0) << "replacement waits for the end of the frame";
    rt.Step(0.016f);
    ASSERT_EQ(sm.SceneCount(), 1u);
    EXPECT_EQ(sm.GetSceneAt(0).BuildIndex(), 1);
    EXPECT_TRUE(keep);
    EXPECT_EQ(Counter::destroys, 1);
    // Two markers exist now, 99 on the keeper and 1 in the new scene; the search has to return the
    // one in the loaded scene.
    Marker* found = sm.FindFirstObjectOfType<Marker>();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->value, 1);
}

TEST_F(SceneManagerTest, AdditiveAsyncLoadTakesSeveralFramesWithProgressAndCallback) {
    SceneManager& sm = rt.Scenes();
    sm.LoadSceneImmediate(1);
    AsyncOperation& op = sm.LoadSceneAsync(2, LoadSceneMode::Additive);
    int completed = 0;
    op.Completed.Subscribe([&](AsyncOperation& o) {
        ++completed;
        EXPECT_TRUE(o.IsDone());
        EXPECT_EQ(o.GetScene()->BuildIndex(), 2);
    });
    std::vector<float> progress;
    int frames = 0;
    // The cap of 20 frames ends the loop if the load never finishes.
    while (!op.IsDone() && frames < 20) {
        EXPECT_EQ(Counter::awakes, 1) << "nothing of the loading scene wakes before it is activated";
        rt.Step(0.016f);
        // The reference is still good after the step that completes the load, because a finished
        // operation is kept for one more frame.
        progress.push_back(op.Progress());
        ++frames;
    }
    EXPECT_GE(frames, 3);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(sm.SceneCount(), 2u);
    // One from scene 1 plus eight from scene 2, all eight in the step that activated it.
    EXPECT_EQ(Counter::awakes, 9);
}

TEST_F(SceneManagerTest, AsyncUnloadDestroysTheSceneOnly) {
    SceneManager& sm = rt.Scenes();
    sm.LoadSceneImmediate(1);
    Scene& level = sm.LoadSceneImmediate(2, LoadSceneMode::Additive);
    AsyncOperation& op = sm.UnloadSceneAsync(level);
    bool done = false;
    op.Completed.Subscribe([&](AsyncOperation&) { done = true; });
    rt.Step(0.016f);
    EXPECT_TRUE(done);
    EXPECT_EQ(sm.SceneCount(), 1u);
    // Eight from the level; a ninth would mean the node of scene 1 was destroyed too.
    EXPECT_EQ(Counter::destroys, 8);
    // The level reference dangles by now, so the scene is looked up by its index.
    EXPECT_EQ(sm.GetSceneByBuildIndex(2), nullptr);
}

TEST_F(SceneManagerTest, ScenesAndOperationsHeldAcrossFramesReadEmptyOnceClosed) {
    SceneManager& sm = rt.Scenes();
    Ref<Scene> closed = &sm.CreateScene("Closed");
    Ref<AsyncOperation> unload = &sm.UnloadSceneAsync(*closed);
    sm.LoadSceneImmediate(1);  // closes every scene before the unload runs
    EXPECT_FALSE(closed);
    // The newest scene may take the closed one's address: the pending unload must not close it.
    Ref<Scene> fresh = &sm.CreateScene("Fresh");
    rt.Step(0.016f);
    // Must stop the test on failure, since the next lines dereference it.
    ASSERT_TRUE(unload);
    EXPECT_TRUE(unload->IsDone());
    EXPECT_EQ(unload->GetScene(), nullptr);
    EXPECT_TRUE(fresh) << "an unload aimed at a closed scene closes nothing else";
    EXPECT_EQ(sm.SceneCount(), 2u);
    rt.Step(0.016f);
    EXPECT_FALSE(unload) << "the manager drops finished operations a frame after they complete";
}

TEST_F(SceneManagerTest, SceneBuiltRunsBeforeAnyAwake) {
    // Starts at -1 so that a callback that never ran is not mistaken for a count of zero.
    int awakesSeen = -1;
    rt.Scenes().SceneBuilt.Subscribe([&](Scene&) { awakesSeen = Counter::awakes; });
    rt.Scenes().LoadSceneImmediate(2);
    EXPECT_EQ(awakesSeen, 0);
    EXPECT_EQ(Counter::awakes, 8);
}

TEST_F(SceneManagerTest, BadBuildIndexIsAnOutOfRangeError) {
    // The build list has indices 0 to 2, so 7 lies past its end and -1 before its start.
    EXPECT_THROW(rt.Scenes().LoadScene(7), ArgumentOutOfRangeError);
    EXPECT_THROW(rt.Scenes().LoadSceneImmediate(-1), ArgumentOutOfRangeError);
}

}  // namespace
