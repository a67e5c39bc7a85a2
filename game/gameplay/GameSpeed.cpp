/*
 * Keeps the pause flag and the speed, and turns each into a factor in the time-scale owner under
 * its own source name. Since the two are separate, unpausing returns to the speed that was in use.
 */
#include "game/gameplay/GameSpeed.h"

#include <algorithm>

#include "engine/runtime/TimeScaleOwner.h"
#include "game/progression/Settings.h"

namespace GameSpeed {

namespace {

constexpr const char* kPauseSource = "pause";
constexpr const char* kSpeedSource = "speed";

bool& PausedFlag() {
    static bool paused = false;
    return paused;
}

int& CurrentSpeed() {
    static int speed = kMinSpeed;
    return speed;
}

// Changes the running speed without saving it. At x1 the factor is removed rather than set to 1.
void ApplySpeed(int speed) {
    CurrentSpeed() = std::clamp(speed, kMinSpeed, kMaxSpeed);
    if (CurrentSpeed() == kMinSpeed)
        engine::TimeScaleOwner::Clear(kSpeedSource);
    else
        engine::TimeScaleOwner::Set(kSpeedSource, static_cast<float>(CurrentSpeed()));
}

}  // namespace

bool Paused() {
    return PausedFlag();
}

void SetPaused(bool paused) {
    PausedFlag() = paused;
    if (paused)
        engine::TimeScaleOwner::Set(kPauseSource, 0);
    else
        engine::TimeScaleOwner::Clear(kPauseSource);
}

void TogglePause() {
    SetPaused(!Paused());
}

int Speed() {
    return CurrentSpeed();
}

void SetSpeed(int speed) {
    ApplySpeed(speed);
    // Saves the clamped value: SetSpeed(5) runs and stores 3.
    Settings::SetGameSpeed(CurrentSpeed());
}

void ApplySaved() {
    SetPaused(false);
    ApplySpeed(Settings::GameSpeed());
}

// Leaves the saved setting alone, so ApplySaved can bring the player's speed back later.
void Release() {
    SetPaused(false);
    CurrentSpeed() = kMinSpeed;
    engine::TimeScaleOwner::Clear(kSpeedSource);
}

}  // namespace GameSpeed
