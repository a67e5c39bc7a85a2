/*
 * Goes to the current store on every call and keeps no copy, so a change shows at the next read.
 */
#include "game/progression/Settings.h"

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"

bool Settings::VibrationEnabled() {
    return engine::KeyValueStore::Current().GetInt(Vibration, 1) == 1;
}

void Settings::SetVibrationEnabled(bool value) {
    engine::KeyValueStore::Current().SetInt(Vibration, value ? 1 : 0);
}

int Settings::GameSpeed() {
    const int speed = engine::KeyValueStore::Current().GetInt(GameSpeedKey, 1);
    // A stored 4 reads as 1 but stays in the store, so the next read warns again.
    if (speed >= 1 && speed <= 3) return speed;
    engine::Log::Warning("Saved game speed {} is out of range 1..3; playing at x1", speed);
    return 1;
}

void Settings::SetGameSpeed(int speed) {
    engine::KeyValueStore::Current().SetInt(GameSpeedKey, speed);
}
