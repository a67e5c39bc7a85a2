/*
 * Works out the pay from the saved Earnings level and adds it to the money counter.
 */
#include "game/progression/LevelEndEarnings.h"

#include "engine/storage/KeyValueStore.h"
#include "game/progression/ResourceHandler.h"
#include "game/progression/Statistics.h"

std::optional<int> LevelEndEarnings::Amount(LevelOutcome outcome, const BaseUpgradeData& data) {
    if (Statistics::PlayerLevel() < 2) return std::nullopt;
    const int earnings = data.EarningsStatInfo().GetValue(Statistics::EarningsLevel());
    // Integer division: earnings of 10 pay 2 after a defeat, and 3 pay 0.
    return outcome == LevelOutcome::Victory ? earnings : earnings / 4;
}

std::optional<int> LevelEndEarnings::Credit(LevelOutcome outcome, const BaseUpgradeData& data) {
    const std::optional<int> amount = Amount(outcome, data);
    if (!amount) return amount;
    ResourceHandler::AddResource(Enums::ResourceType::Money, *amount, true, engine::Vector3::Zero());
    // AddResource has saved the counter but does not flush the store.
    engine::KeyValueStore::Current().Flush();
    return amount;
}
