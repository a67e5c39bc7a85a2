// Values in the player's store, as an edited or damaged database would hold them. The input is a
// JSON object of key -> value (number or text, as the store keeps them; the seeds are the values
// a real run saves). Every key is then read as every savable type, and the game's own records are
// read through their loaders: the statistics, the settings and the "BaseUpgrade" record.
#include <nlohmann/json.hpp>

#include "engine/storage/KeyValueStore.h"
#include "fuzz/FuzzInput.h"
#include "game/progression/BaseUpgrade.h"
#include "game/progression/BoolDataValueSavable.h"
#include "game/progression/FloatDataValueSavable.h"
#include "game/progression/GameBalanceConfig.h"
#include "game/progression/IntDataValueSavable.h"
#include "game/progression/SaveSystem.h"
#include "game/progression/Settings.h"
#include "game/progression/Statistics.h"
#include "game/progression/StringDataValueSavable.h"
#include "game/progression/Vector2IntDataValueSavable.h"

namespace {
// The name part of a savable's key: what follows the first space of a prefixed key.
std::string NameOf(const std::string& key) {
    const auto space = key.find(' ');
    return space == std::string::npos ? key : key.substr(space + 1);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Common::SavableValues;
    fuzzsupport::SetUpOnce();
    const nlohmann::json values = nlohmann::json::parse(fuzzsupport::Text(data, size), nullptr, false);
    if (!values.is_object()) return 0;

    engine::KeyValueStore store;  // in memory
    engine::KeyValueStore::SetCurrent(&store);
    for (const auto& [key, value] : values.items()) {
        if (value.is_number_integer() && value.get<long long>() == static_cast<int>(value.get<long long>()))
            store.SetInt(key, value.get<int>());
        else if (value.is_number())
            store.SetFloat(key, value.get<float>());
        else if (value.is_string())
            store.SetString(key, value.get<std::string>());
    }
    for (const auto& [key, value] : values.items()) {
        store.GetInt(key);
        store.GetFloat(key);
        store.GetString(key);
        const std::string name = NameOf(key);
        IntDataValueSavable(name).Value();
        FloatDataValueSavable(name).Value();
        BoolDataValueSavable(name).Value();
        StringDataValueSavable(name).Value();
        Vector2IntDataValueSavable(name).Value();
        std::string text;
        SaveSystem::TryLoad<std::string>(key, text);
    }
    Statistics::PlayerLevel();
    Statistics::CurrentLevelIndex();
    Statistics::AllLevelsCompleted();
    Statistics::ShelterLevel();
    Statistics::EnergyLevel();
    Statistics::EarningsLevel();
    Settings::VibrationEnabled();
    BaseUpgrade::LoadSaved(GameBalanceConfig::Instance().UpgradeData());
    engine::KeyValueStore::SetCurrent(nullptr);
    return 0;
}
