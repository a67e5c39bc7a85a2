#include "game/progression/Statistics.h"

#include "engine/storage/KeyValueStore.h"
#include "game/progression/Constants.h"

namespace {

using Keys = Constants::StoreKeyNames;

int Read(const char* key, int fallback) {
    return engine::KeyValueStore::Current().GetInt(key, fallback);
}

void Write(const char* key, int value) {
    auto& store = engine::KeyValueStore::Current();
    store.SetInt(key, value);
    store.Flush();
}

}  // namespace

int Statistics::PlayerLevel() {
    return Read(Keys::PLAYER_LEVEL, 1);
}
void Statistics::SetPlayerLevel(int value) {
    Write(Keys::PLAYER_LEVEL, value);
}
int Statistics::CurrentLevelIndex() {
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
    return Read(Keys::SHELTER_LEVEL, 1);
}
void Statistics::SetShelterLevel(int value) {
    Write(Keys::SHELTER_LEVEL, value);
}
int Statistics::EnergyLevel() {
    return Read(Keys::ENERGY_LEVEL, 1);
}
void Statistics::SetEnergyLevel(int value) {
    Write(Keys::ENERGY_LEVEL, value);
}
int Statistics::EarningsLevel() {
    return Read(Keys::EARNINGS_LEVEL, 1);
}
void Statistics::SetEarningsLevel(int value) {
    Write(Keys::EARNINGS_LEVEL, value);
}
