/*
 * Checks that the player's speed and pause act as one factor among several in TimeScaleOwner, and
 * that the speed is kept in the store while the pause is not. A key goes from Keyboard through the
 * control's Update() into GameSpeed, and the result is read from the composed scale.
 * TimeScaleOwner and Keyboard hold static state that outlives a test, so both are reset before and
 * after each one.
 */
#include "game/gameplay/GameSpeed.h"

#include <gtest/gtest.h>

#include "engine/input/Keyboard.h"
#include "engine/runtime/TimeScaleOwner.h"
#include "engine/storage/KeyValueStore.h"
#include "game/gameplay/GameSpeedControl.h"
#include "game/progression/Settings.h"

namespace {

using engine::Keyboard;
using engine::TimeScaleOwner;

class GameSpeedTest : public ::testing::Test {
protected:
    engine::KeyValueStore store;
    engine::KeyValueStore::CurrentScope scope{store};
    GameSpeedControl control;

    void SetUp() override {
        TimeScaleOwner::Reset();
        Keyboard::Reset();
    }
    void TearDown() override {
        GameSpeed::Release();
        TimeScaleOwner::Reset();
        Keyboard::Reset();
    }
    // The press counts only from the next BeginFrame(), so one comes before Update().
    void PressKey(char key) {
        Keyboard::Press(key);
        Keyboard::BeginFrame();
        control.Update();
        Keyboard::BeginFrame();  // the next frame forgets the press
    }
};

TEST_F(GameSpeedTest, PauseAndSpeedComposeWithOtherSourcesWithoutUndoingThem) {
    control.OnEnable();
    TimeScaleOwner::Set("tutorial", 1.5f);
    PressKey('2');
    // The factors multiply: 1.5 from the tutorial times 2 from the key.
    EXPECT_FLOAT_EQ(TimeScaleOwner::Composed(), 3.0f);
    PressKey(' ');
    EXPECT_TRUE(GameSpeed::Paused());
    EXPECT_FLOAT_EQ(TimeScaleOwner::Composed(), 0.0f);
    PressKey('3');  // a speed change while paused keeps the pause
    EXPECT_FLOAT_EQ(TimeScaleOwner::Composed(), 0.0f);
    PressKey(' ');
    // The 3 pressed during the pause takes effect now: 1.5 times 3.
    EXPECT_FLOAT_EQ(TimeScaleOwner::Composed(), 4.5f);
    TimeScaleOwner::Set("focus", 0);  // the window lost focus
    EXPECT_FLOAT_EQ(TimeScaleOwner::Composed(), 0.0f);
    TimeScaleOwner::Clear("focus");
    TimeScaleOwner::Clear("tutorial");
    EXPECT_FLOAT_EQ(TimeScaleOwner::Composed(), 3.0f) << "the tutorial's restore leaves the speed";
    PressKey('1');
    EXPECT_FLOAT_EQ(TimeScaleOwner::Composed(), 1.0f);
    PressKey('9');  // not a shortcut
    EXPECT_EQ(GameSpeed::Speed(), 1);
}

TEST_F(GameSpeedTest, SpeedIsSavedAndRestoredUnpausedWhileLeavingTheGameDropsIt) {
    control.OnEnable();
    PressKey('3');
    PressKey(' ');
    EXPECT_EQ(store.GetInt(Settings::GameSpeedKey), 3);
    control.OnDisable();
    EXPECT_FLOAT_EQ(TimeScaleOwner::Composed(), 1.0f) << "menus run at x1, unpaused";
    // Enabling reads the speed from the store; the pause was not saved, so it is gone.
    control.OnEnable();
    EXPECT_FALSE(GameSpeed::Paused());
    EXPECT_EQ(GameSpeed::Speed(), 3);
    EXPECT_FLOAT_EQ(TimeScaleOwner::Composed(), 3.0f);
}

TEST_F(GameSpeedTest, AStoredSpeedOutOfRangePlaysAtNormalSpeed) {
    // 0 and 4 lie just outside the range 1 to 3 that the keys set.
    for (int stored : {0, 4, -7}) {
        store.SetInt(Settings::GameSpeedKey, stored);
        control.OnEnable();
        EXPECT_EQ(GameSpeed::Speed(), 1) << stored;
        EXPECT_FLOAT_EQ(TimeScaleOwner::Composed(), 1.0f) << stored;
        control.OnDisable();
    }
}

}  // namespace
