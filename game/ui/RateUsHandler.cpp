/*
 * Reads and writes the rate-us flag and session count in the key-value store; with nothing stored,
 * the prompt is still allowed and counting starts at 0.
 */
#include "game/ui/RateUsHandler.h"

#include "engine/storage/KeyValueStore.h"

bool RateUsHandler::NeverShowPopup() {
    return engine::KeyValueStore::Current().GetInt(kNeverShowPopupKey, 0) == 1;
}

void RateUsHandler::SetNeverShowPopup(bool value) {
    engine::KeyValueStore::Current().SetInt(kNeverShowPopupKey, value ? 1 : 0);
}

int RateUsHandler::NumberOfSessions() {
    return engine::KeyValueStore::Current().GetInt(kNumberOfSessionsKey, 0);
}

void RateUsHandler::SetNumberOfSessions(int value) {
    engine::KeyValueStore::Current().SetInt(kNumberOfSessionsKey, value);
}
