#include "game/progression/Settings.h"

#include "engine/storage/KeyValueStore.h"

bool Settings::VibrationEnabled() {
    return engine::KeyValueStore::Current().GetInt(Vibration, 1) == 1;
}

void Settings::SetVibrationEnabled(bool value) {
    engine::KeyValueStore::Current().SetInt(Vibration, value ? 1 : 0);
}
