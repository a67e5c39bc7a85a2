/*
 * Buys one stat level in a fixed order: check the top level, take the money, write Statistics,
 * then raise the stat and save its record.
 */
#include "game/progression/StatUpgradePurchase.h"

#include "engine/storage/KeyValueStore.h"
#include "game/progression/ResourceHandler.h"
#include "game/progression/Statistics.h"

namespace {

// Writes and flushes: the money saved just before goes to the store in the same transaction.
void SetStatisticsLevel(UpgradeType type, int level) {
    switch (type) {
        case UpgradeType::Shelter:
            Statistics::SetShelterLevel(level);
            return;
        case UpgradeType::Energy:
            Statistics::SetEnergyLevel(level);
            return;
        case UpgradeType::Earnings:
            Statistics::SetEarningsLevel(level);
            return;
    }
}

}  // namespace

bool StatUpgradePurchase::TryBuy(BaseUpgrade& upgrade, UpgradeType type) {
    UpgradableStat& stat = upgrade.Stat(type);
    if (!stat.CanBeUpgraded()) return false;
    // The last step that can refuse, so it runs before any level is changed.
    if (!ResourceHandler::TrySubtractResource(Enums::ResourceType::Money, stat.Price(), true)) return false;
    // The stat still has its old level here: bought at 3, this writes 4. After Upgrade() it would
    // write 5.
    SetStatisticsLevel(type, stat.Level() + 1);
    stat.Upgrade();
    upgrade.Save();
    engine::KeyValueStore::Current().Flush();
    return true;
}
