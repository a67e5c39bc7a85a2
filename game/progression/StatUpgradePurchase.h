#pragma once
// One purchase of a stat level. The money is spent and saved, and the raised level written to
// Statistics, in one flush of the store, so a quit at any moment neither refunds a bought level
// nor loses the money; the upgrade record follows in a second flush (Statistics wins where the two
// disagree, see BaseUpgrade::LoadSaved).
#include "game/progression/BaseUpgrade.h"
#include "game/progression/UpgradeType.h"

class StatUpgradePurchase {
public:
    // Spends the stat's price, raises its level by one in Statistics and in `upgrade`, and saves
    // the record. False, with nothing changed and no event, when the stat is at its top level or
    // the money does not cover the price.
    static bool TryBuy(BaseUpgrade& upgrade, UpgradeType type);
};
