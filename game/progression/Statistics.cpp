/*
 * Reads and writes the player's progress numbers in the current store, with no copy kept here.
 * Getters go through Read, those for levels through ReadLevel as well; setters go through Write,
 * which flushes each time.
 */
#include "game/progression/Statistics.h"

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "game/progression/Constants.h"
#include "game/progression/StoredValue.h"

namespace {

using Keys = Constants::StoreKeyNames;

int Read(const char* key, int fallback) {
    Common::SavableValues::StoredValue::WarnIfOtherType(key, engine::KeyValueStore::Kind::Int);
    return engine::KeyValueStore::Current().GetInt(key, fallback);
}

// Levels count from 1: below that the game plays level 1.
int ReadLevel(const char* key) {
    // A missing entry takes the fallback 1 and so passes the check below without a warning.
    const int stored = Read(key, 1);
    if (stored >= 1) return stored;
    if (engine::KeyValueStore::Current().FirstReportOf(key))
        engine::Log::Warning("Saved {} is {}, below 1; playing with level 1", key, stored);
    // The floor applies to the answer alone: a stored -3 reads as 1 and stays -3 in the store.
    return 1;
}

void Write(const char* key, int value) {
    auto& store = engine::KeyValueStore::Current();
    store.SetInt(key, value);
    // The flush also carries out values set earlier by others, which StatUpgradePurchase relies on
    // for the money.
    store.Flush();
}

}  // namespace

int Statistics::PlayerLevel() {
    return ReadLevel(Keys::PLAYER_LEVEL);
}
void Statistics::SetPlayerLevel(int value) {
    Write(Keys::PLAYER_LEVEL, value);
}
int Statistics::CurrentLevelIndex() {
    // An index, so it starts at 0 and skips ReadLevel's floor of 1.
    return Read(Keys::CURRENT_LEVEL_NUMBER, 0);
}
void Statistics::SetCurrentLevelIndex(int value) {
    Write(Keys::CURRENT_LEVEL_NUMBER, value);
}
// Only a stored 1 is true.
bool Statistics::AllLevelsCompleted() {
    return Read(Keys::ALL_LEVELS_COMPLETED, 0) == 1;
}
void Statistics::SetAllLevelsCompleted(bool value) {
    Write(Keys::ALL_LEVELS_COMPLETED, value ? 1 : 0);
}
int Statistics::ShelterLevel() {
    return ReadLevel(Keys::SHELTER_LEVEL);
}
void Statistics::SetShelterLevel(int value) {
    Write(Keys::SHELTER_LEVEL, value);
}
int Statistics::EnergyLevel() {
    return ReadLevel(Keys::ENERGY_LEVEL);
}
void Statistics::SetEnergyLevel(int value) {
    Write(Keys::ENERGY_LEVEL, value);
}
int Statistics::EarningsLevel() {
    return ReadLevel(Keys::EARNINGS_LEVEL);
}
void Statistics::SetEarningsLevel(int value) {
    Write(Keys::EARNINGS_LEVEL, value);
}
