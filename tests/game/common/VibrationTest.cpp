/*
 * Sends haptic requests through MyVibration::Haptic, steps frames and reads back what the
 * HapticsDevice recorded. Requests that reach the same frame collapse into one pulse of the
 * highest ranking kind, played by a VibrationHandler that is created on demand. The device is one
 * instance shared by the tests, so SetUp clears its record, while the store, the runtime and the
 * scene are new for each test.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/platform/Haptics.h"
#include "engine/runtime/Runtime.h"
#include "engine/storage/KeyValueStore.h"
#include "game/common/MyVibration.h"
#include "game/common/VibrationHandler.h"
#include "game/progression/Settings.h"

using engine::HapticPreset;

namespace {

// Requests haptics from its Update, as gameplay code does.
struct Requester : engine::Component {
    std::vector<MyHapticTypes> kinds;
    void Update() override {
        for (MyHapticTypes k : kinds) MyVibration::Haptic(k);
        // Emptied after one pass, so a set of kinds is requested in a single frame and the next
        // Step() asks for nothing.
        kinds.clear();
    }
};

class VibrationTest : public ::testing::Test {
protected:
    void SetUp() override { engine::HapticsDevice::Instance().ClearRecord(); }
    const std::vector<HapticPreset>& Played() { return engine::HapticsDevice::Instance().Played(); }

    engine::KeyValueStore store;
    // The member order matters: the scope needs the store before it and comes ahead of the
    // runtime, which is therefore built and destroyed while this store is the current one.
    engine::KeyValueStore::CurrentScope storeScope{store};
    engine::Runtime rt;
    engine::Scene& scene = rt.Scenes().CreateScene("Game");
};

TEST_F(VibrationTest, OnePulsePerFrameAndTheHighestKindWins) {
    auto& requester = scene.CreateNode("Gameplay").AddComponent<Requester>();
    MyVibration::Haptic(MyHapticTypes::LightImpact);  // creates the handler
    rt.Step(1.0f / 60);
    // Drops the pulse of the request that created the handler, so the record holds only what is
    // asked for below.
    engine::HapticsDevice::Instance().ClearRecord();

    requester.kinds = {MyHapticTypes::LightImpact, MyHapticTypes::MediumImpact, MyHapticTypes::Warning,
                       MyHapticTypes::LightImpact};
    rt.Step(1.0f / 60);
    EXPECT_EQ(Played(), std::vector{HapticPreset::Warning});
    rt.Step(1.0f / 60);
    EXPECT_EQ(Played().size(), 1u) << "nothing new was requested";

    // The winner comes first here and came third above, so rank decides and not the order of the
    // requests.
    requester.kinds = {MyHapticTypes::Success, MyHapticTypes::Selection, MyHapticTypes::Failure};
    rt.Step(1.0f / 60);
    EXPECT_EQ(Played().back(), HapticPreset::Success);
}

TEST_F(VibrationTest, EachKindPlaysThePresetOfItsName) {
    for (MyHapticTypes kind : VibrationHandler::_orderHaptic) {
        engine::HapticsDevice::Instance().ClearRecord();
        MyVibration::Haptic(kind);
        rt.Step(1.0f / 60);
        ASSERT_EQ(Played().size(), 1u);
        // The enum order of both lists differs; compare by value table instead of names.
        static const HapticPreset expected[] = {
            HapticPreset::LightImpact, HapticPreset::MediumImpact, HapticPreset::HeavyImpact,
            HapticPreset::RigidImpact, HapticPreset::SoftImpact,   HapticPreset::Selection,
            HapticPreset::Failure,     HapticPreset::Success,      HapticPreset::Warning,
        };
        // The enum value is the index into the table, so a kind added to or moved within
        // MyHapticTypes needs its row changed to match.
        EXPECT_EQ(Played()[0], expected[static_cast<int>(kind)]) << static_cast<int>(kind);
    }
}

TEST_F(VibrationTest, TheHandlerIsMadeOnceOnANodeKeptAcrossLoads) {
    EXPECT_EQ(VibrationHandler::Existing(), nullptr);
    MyVibration::Haptic(MyHapticTypes::LightImpact);
    VibrationHandler* handler = VibrationHandler::Existing();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->GetNode().Name(), "[Vibration Handler]");
    EXPECT_EQ(handler->GetNode().GetScene(), &rt.Scenes().PersistentScene());
    MyVibration::Haptic(MyHapticTypes::Warning);
    EXPECT_EQ(&VibrationHandler::Instance(), handler);
    // Still one root after the second request: the handler was reused, not made again.
    EXPECT_EQ(rt.Scenes().PersistentScene().Roots().size(), 1u);
}

TEST_F(VibrationTest, AHandlerPlacedInASceneIsUsed) {
    auto& placed = scene.CreateNode("Placed").AddComponent<VibrationHandler>();
    EXPECT_EQ(&VibrationHandler::Instance(), &placed);
    EXPECT_TRUE(rt.Scenes().PersistentScene().Roots().empty());
}

TEST_F(VibrationTest, AnInactiveHandlerInASceneSwallowsNothing) {
    engine::Node& node = scene.CreateNode("Placed");
    node.AddComponent<VibrationHandler>();
    node.SetActive(false);
    // The inactive handler would get no update to play from, so the request has to go to a newly
    // created one.
    MyVibration::Haptic(MyHapticTypes::Warning);
    rt.Step(1.0f / 60);
    EXPECT_EQ(Played(), std::vector{HapticPreset::Warning});
    EXPECT_EQ(VibrationHandler::Existing()->GetNode().Name(), "[Vibration Handler]");
}

TEST_F(VibrationTest, WithVibrationOffNothingIsRequestedOrCreated) {
    Settings::SetVibrationEnabled(false);
    MyVibration::Haptic(MyHapticTypes::Warning);
    rt.Step(1.0f / 60);
    // The setting is honoured before a handler is created, not just when a pulse would play.
    EXPECT_EQ(VibrationHandler::Existing(), nullptr);
    EXPECT_TRUE(Played().empty());

    Settings::SetVibrationEnabled(true);
    MyVibration::Haptic(MyHapticTypes::LightImpact);
    rt.Step(1.0f / 60);
    EXPECT_EQ(Played(), std::vector{HapticPreset::LightImpact});
}

}  // namespace

namespace {

TEST_F(VibrationTest, TheFirstRequestMadeDuringAFramePlaysInThatFrame) {
    // No handler exists when the Requester's Update runs, so it is created in the middle of the
    // frame and must still get its turn within the same Step().
    scene.CreateNode("Gameplay").AddComponent<Requester>().kinds = {MyHapticTypes::MediumImpact,
                                                                    MyHapticTypes::LightImpact};
    rt.Step(1.0f / 60);
    EXPECT_EQ(Played(), std::vector{HapticPreset::MediumImpact});
    rt.Step(1.0f / 60);
    EXPECT_EQ(Played().size(), 1u);
}

}  // namespace
