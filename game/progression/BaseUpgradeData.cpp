/*
 * Answers whether the player can afford an upgrade now, from the saved stat levels and the current
 * money count.
 */
#include "game/progression/BaseUpgradeData.h"

#include "game/progression/ResourceHandler.h"
#include "game/progression/Statistics.h"

namespace {
// Money equal to the price is enough. The price is looked up before the top-level test, so
// GetPrice is also called at the top level.
bool CanBuy(const StatInfo& info, int level) {
    return BaseUpgradeData::HasEnoughMoney(info.GetPrice(level)) && level < info.MaxLevel();
}
}  // namespace

bool BaseUpgradeData::HasUpgrade() const {
    return CanBuy(_shelterStatInfo, Statistics::ShelterLevel()) ||
           CanBuy(_energyStatInfo, Statistics::EnergyLevel()) ||
           CanBuy(_earningsStatInfo, Statistics::EarningsLevel());
}

bool BaseUpgradeData::HasEnoughMoney(int price) {
    return ResourceHandler::GetResourceCount(Enums::ResourceType::Money) >= price;
}
