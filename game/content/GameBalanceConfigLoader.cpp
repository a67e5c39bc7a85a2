/*
 * Turns a balance document into a GameBalanceConfig in one pass over its JSON tree. The two entry
 * points differ only in where the text comes from: both hand the root to Read, which calls one
 * reader per section, and those share the table, enum and number checks. Section readers refuse
 * unknown keys before they read a field. A failed check is raised on the view of the offending
 * field, so the error carries that field's path, and no partly filled config is returned.
 */
#include "game/content/GameBalanceConfigLoader.h"

#include <fmt/format.h>

#include <limits>
#include <map>
#include <vector>

#include "engine/storage/JsonView.h"

namespace game {

namespace {

using Defenders::DefenderType;
using engine::JsonView;
using Gameplay::Entities::AgentType;
using Gameplay::Entities::ObstacleType;

constexpr int kIntMax = std::numeric_limits<int>::max();

// The bound is inclusive: with min 1, a value of 1 passes and 0 fails.
int IntAtLeast(const JsonView& view, int min) {
    const int value = view.Int();
    if (value < min) view.Fail(fmt::format("expected an integer of at least {}, got {}", min, value));
    return value;
}

int IntAtLeastZero(const JsonView& view) {
    return IntAtLeast(view, 0);
}

// Hit points: a fighter with none would be dead on arrival.
int IntAtLeastOne(const JsonView& view) {
    return IntAtLeast(view, 1);
}

float FloatAtLeastZero(const JsonView& view) {
    const float value = view.Float();
    if (value < 0) view.Fail(fmt::format("expected a number of at least 0, got {}", value));
    return value;
}

// The negated test also refuses NaN, for which value > 0 is false; testing value <= 0 would let it
// through. Zero fails too, unlike in FloatAtLeastZero.
float FloatAboveZero(const JsonView& view) {
    const float value = view.Float();
    if (!(value > 0)) view.Fail(fmt::format("expected a number greater than 0, got {}", value));
    return value;
}

// An object keyed by every name of an enum, in any order: a kind left out is a missing field, a
// name that is no kind is an unknown one.
template <class Type, class Value, std::size_t N, class Read>
std::map<Type, Value> ReadTable(const JsonView& table, const std::array<std::string_view, N>& names,
                                Read read) {
    // Keys are checked before any value is read, so a misspelt kind is reported as unknown, with
    // the valid names listed, rather than as a missing field.
    for (const std::string& key : table.Keys()) {
        bool known = false;
        for (std::string_view name : names) known |= (name == key);
        if (!known) {
            std::string list;
            for (std::string_view name : names) list += (list.empty() ? "" : ", ") + std::string(name);
            table[key].Fail("unknown kind (expected one of: " + list + ")");
        }
    }
    std::map<Type, Value> values;
    // The position of a name is taken as the numeric value of its kind, so the name array must
    // follow the enum's order from 0 without gaps: names[2] fills the entry for
    // static_cast<Type>(2). Looping over the names instead of the keys is what makes each kind
    // required.
    for (std::size_t i = 0; i < N; ++i) values[static_cast<Type>(i)] = read(table[names[i]]);
    return values;
}

// Casts the result for the name list straight to Type, so the array must stay in enum order here
// as well.
template <class Type, std::size_t N>
Type ReadEnum(const JsonView& view, const std::array<std::string_view, N>& names) {
    return static_cast<Type>(view.Enum(std::vector<std::string_view>(names.begin(), names.end())));
}

EnergyEarningsConfig ReadEnergyEarnings(const JsonView& view) {
    view.RequireOnly({"earnings"});
    return EnergyEarningsConfig(
        ReadTable<AgentType, int>(view["earnings"], Gameplay::Entities::kAgentTypeNames, IntAtLeastZero));
}

// maxLevel must be present and at least 1 even when hasMaxLevel is false. The first three
// arguments are all ints, so swapping two of them would still compile. The language does not fix
// the order in which the arguments are evaluated, so with several bad fields the one reported may
// vary.
StatInfo ReadStatInfo(const JsonView& view) {
    view.RequireOnly(
        {"startValue", "valuePerLevel", "startPrice", "pricePerLevelMultiplier", "hasMaxLevel", "maxLevel"});
    return StatInfo(IntAtLeast(view["startValue"], 0), IntAtLeast(view["valuePerLevel"], 0),
                    IntAtLeast(view["startPrice"], 0), FloatAtLeastZero(view["pricePerLevelMultiplier"]),
                    view["hasMaxLevel"].Bool(), IntAtLeast(view["maxLevel"], 1));
}

BaseUpgradeData ReadUpgradeData(const JsonView& view) {
    view.RequireOnly({"shelter", "energy", "earnings"});
    return BaseUpgradeData(ReadStatInfo(view["shelter"]), ReadStatInfo(view["energy"]),
                           ReadStatInfo(view["earnings"]));
}

// A kind may have a speed or damage of 0, but its health starts at 1.
AgentSettingData ReadAgentSettings(const JsonView& view) {
    view.RequireOnly({"speed", "damage", "health"});
    const auto& names = Gameplay::Entities::kAgentTypeNames;
    return AgentSettingData(ReadTable<AgentType, float>(view["speed"], names, FloatAtLeastZero),
                            ReadTable<AgentType, int>(view["damage"], names, IntAtLeastZero),
                            ReadTable<AgentType, int>(view["health"], names, IntAtLeastOne));
}

ObstacleSettingsData ReadObstacleSettings(const JsonView& view) {
    view.RequireOnly({"health"});
    return ObstacleSettingsData(
        ReadTable<ObstacleType, int>(view["health"], Gameplay::Entities::kObstacleTypeNames, IntAtLeastOne));
}

// Three lower bounds apply: damage and rotateSpeed accept 0, health starts at 1, and the interval,
// range and attack speed must be above 0. An attackInterval of 0 therefore fails at load. Several
// tables have the same type, so the argument order matters.
DefenderSettingsData ReadDefenderSettings(const JsonView& view) {
    view.RequireOnly({"damage", "health", "rotateSpeed", "attackInterval", "attackRange", "attackSpeed"});
    const auto& names = Defenders::kDefenderTypeNames;
    return DefenderSettingsData(ReadTable<DefenderType, int>(view["damage"], names, IntAtLeastZero),
                                ReadTable<DefenderType, int>(view["health"], names, IntAtLeastOne),
                                ReadTable<DefenderType, float>(view["rotateSpeed"], names, FloatAtLeastZero),
                                ReadTable<DefenderType, float>(view["attackInterval"], names, FloatAboveZero),
                                ReadTable<DefenderType, float>(view["attackRange"], names, FloatAboveZero),
                                ReadTable<DefenderType, float>(view["attackSpeed"], names, FloatAboveZero));
}

// One schedule entry. Only the type field of the entry's kind is required; the others may be
// left in by a designer who switched the kind, and are checked all the same. Kind None is
// refused: the card list and the unlock windows cannot show it.
UnlockElement ReadUnlockElement(const JsonView& view, bool agentsOnly) {
    view.RequireOnly({"level", "unlockType", "agentType", "obstacleType", "defenderType"});
    const int level = IntAtLeast(view["level"], 1);
    // The view is kept because the two checks below report their errors on this field.
    const JsonView kindView = view["unlockType"];
    const auto kind = ReadEnum<UnlockType>(kindView, kUnlockTypeNames);
    if (kind == UnlockType::None) kindView.Fail("expected Agent, Obstacle or Defender");
    if (agentsOnly && kind != UnlockType::Agent)
        kindView.Fail("expected Agent (this schedule lists enemy kinds)");

    // Placeholders for type fields the entry leaves out. An Obstacle entry with only obstacleType
    // comes back with MeleeA and Mortar in the other two, so the kind has to be looked at before a
    // type field is used.
    auto agent = AgentType::MeleeA;
    auto obstacle = ObstacleType::Fence;
    auto defender = DefenderType::Mortar;
    // When the kind matches, the read runs without asking Has, so an absent field fails instead of
    // leaving the placeholder in the result. The next two tests work the same way.
    if (kind == UnlockType::Agent || view.Has("agentType"))
        agent = ReadEnum<AgentType>(view["agentType"], Gameplay::Entities::kAgentTypeNames);
    if (kind == UnlockType::Obstacle || view.Has("obstacleType"))
        obstacle = ReadEnum<ObstacleType>(view["obstacleType"], Gameplay::Entities::kObstacleTypeNames);
    if (kind == UnlockType::Defender || view.Has("defenderType"))
        defender = ReadEnum<DefenderType>(view["defenderType"], Defenders::kDefenderTypeNames);
    return UnlockElement(level, kind, agent, obstacle, defender);
}

// Elements keep the order of the file; nothing here sorts them by level or refuses two entries for
// the same level.
Unlocker ReadUnlocker(const JsonView& view, bool agentsOnly) {
    view.RequireOnly({"unlockList"});
    std::vector<UnlockElement> list;
    for (const JsonView& item : view["unlockList"].Items())
        list.push_back(ReadUnlockElement(item, agentsOnly));
    return Unlocker(std::move(list));
}

// Both schedules have the same shape and differ only in the flag: unitsUnlocker may list agents,
// obstacles and defenders, enemiesUnlocker only agents.
GameBalanceConfig Read(const JsonView& root) {
    root.RequireOnly({"energyEarningsConfig", "upgradeData", "agentSettingData", "obstacleSettingsData",
                      "defenderSettingsData", "unitsUnlocker", "enemiesUnlocker"});
    return GameBalanceConfig(
        ReadEnergyEarnings(root["energyEarningsConfig"]), ReadUpgradeData(root["upgradeData"]),
        ReadAgentSettings(root["agentSettingData"]), ReadObstacleSettings(root["obstacleSettingsData"]),
        ReadDefenderSettings(root["defenderSettingsData"]), ReadUnlocker(root["unitsUnlocker"], false),
        ReadUnlocker(root["enemiesUnlocker"], true));
}

}  // namespace

// The parsed document is held in a local so that it outlives the views that Read takes from it.
GameBalanceConfig LoadGameBalanceConfig(const std::string& file) {
    const nlohmann::json json = JsonView::LoadFile(file);
    return Read(JsonView(json, file));
}

// Ends in the same Read as the file version, so the same rules apply to text that never was a
// file.
GameBalanceConfig ParseGameBalanceConfig(const std::string& text, const std::string& file) {
    const nlohmann::json json = JsonView::Parse(text, file);
    return Read(JsonView(json, file));
}

}  // namespace game
