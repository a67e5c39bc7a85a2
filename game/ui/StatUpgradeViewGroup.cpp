/*
 * Connects the upgrade model to its cards. Construct loads the model, renders the stats and gives
 * each card a Buy callback; a click then comes back through ViewOnBuy, which attempts the purchase
 * and refills that card from the raised stat.
 */
#include "game/ui/StatUpgradeViewGroup.h"

#include <fmt/format.h>

#include "engine/core/Errors.h"
#include "game/progression/GameBalanceConfig.h"
#include "game/progression/StatUpgradePurchase.h"
#include "game/ui/StatUpgradeView.h"

namespace UI {

StatUpgradeViewGroup::StatUpgradeViewGroup() = default;
StatUpgradeViewGroup::~StatUpgradeViewGroup() = default;

std::vector<StatUpgradeView*> StatUpgradeViewGroup::Views() const {
    std::vector<StatUpgradeView*> views;
    // Unset references are skipped, so the result can be shorter than three, and Render counts
    // only the cards that are set.
    for (const auto* ref : {&_shelterStatUpgradeView, &_energyStatUpgradeView, &_earningsStatUpgradeView})
        if (StatUpgradeView* view = ref->Get()) views.push_back(view);
    return views;
}

void StatUpgradeViewGroup::Construct(const GameBalanceConfig& gameBalance) {
    _data = &gameBalance.UpgradeData();
    _upgradeViews = {{::UpgradeType::Shelter, _shelterStatUpgradeView},
                     {::UpgradeType::Energy, _energyStatUpgradeView},
                     {::UpgradeType::Earnings, _earningsStatUpgradeView}};
    _upgrade = BaseUpgrade::LoadSaved(*_data);
    // Render pairs stats and cards by index, so this order must match the one in Views.
    Render({&_upgrade->ShelterStat(), &_upgrade->EnergyStat(), &_upgrade->EarningsStat()});
    for (StatUpgradeView* view : Views()) view->Buy = [this](StatUpgradeView& v) { return ViewOnBuy(v); };
}

void StatUpgradeViewGroup::Render(const std::vector<UpgradableStat*>& stats) {
    const std::vector<StatUpgradeView*> views = Views();
    // Checked before anything is hidden or stored, so a failed call leaves the earlier cards as
    // they were.
    if (views.size() < stats.size())
        throw engine::InvalidOperationError(fmt::format(
            "Not enough views (Count: {}) for rendering stats (Count: {})", views.size(), stats.size()));
    // Without this, rendering two stats after three would leave the third card showing.
    if (!_stats.empty()) Clear();
    _stats = stats;
    for (std::size_t i = 0; i < stats.size(); ++i) {
        views[i]->Show();
        SetViewData(*views[i], *stats[i]);
    }
}

void StatUpgradeViewGroup::Clear() {
    const std::vector<StatUpgradeView*> views = Views();
    for (std::size_t i = 0; i < _stats.size() && i < views.size(); ++i) views[i]->Hide();
}

void StatUpgradeViewGroup::SetViewData(StatUpgradeView& view, const UpgradableStat& stat) {
    view.SetData(stat.Price(), stat.CanBeUpgraded(), stat.Level(), stat.Value(), stat.NextValue());
}

bool StatUpgradeViewGroup::ViewOnBuy(StatUpgradeView& view) {
    if (!_upgrade) return false;
    if (!StatUpgradePurchase::TryBuy(*_upgrade, view.UpgradeType())) return false;
    // Refilled before returning true, because the card raises Upgraded right afterwards.
    SetViewData(view, _upgrade->Stat(view.UpgradeType()));
    return true;
}

void StatUpgradeViewGroup::OnDestroy() {
    // The callbacks capture this group; an empty one makes the card's click return at once.
    for (StatUpgradeView* view : Views()) view->Buy = nullptr;
}

}  // namespace UI
