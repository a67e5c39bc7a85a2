#pragma once
// Binds the upgrade model to the three cards (Shelter, Energy, Earnings): loads the saved model
// (Statistics is the truth where the "BaseUpgrade" record disagrees), fills the cards, and turns a
// card's buy click into a purchase that spends the money and saves the raised level at once.
#include <map>
#include <memory>
#include <vector>

#include "engine/runtime/Component.h"
#include "game/progression/BaseUpgrade.h"
#include "game/progression/UpgradeType.h"

class GameBalanceConfig;

namespace UI {

class StatUpgradeView;

class StatUpgradeViewGroup : public engine::Component {
public:
    static constexpr const char* SaveKey = BaseUpgrade::kSaveKey;

    StatUpgradeViewGroup();
    ~StatUpgradeViewGroup() override;

    void Construct(const GameBalanceConfig& gameBalance);
    // Fewer cards than stats is an invalid-operation error.
    void Render(const std::vector<UpgradableStat*>& stats);
    void Clear();
    static void SetViewData(StatUpgradeView& view, const UpgradableStat& stat);

    BaseUpgrade* Upgrade() const { return _upgrade.get(); }

    void OnDestroy() override;

    // Editor-set.
    engine::Ref<StatUpgradeView> _shelterStatUpgradeView;
    engine::Ref<StatUpgradeView> _energyStatUpgradeView;
    engine::Ref<StatUpgradeView> _earningsStatUpgradeView;

private:
    bool ViewOnBuy(StatUpgradeView& view);
    std::vector<StatUpgradeView*> Views() const;

    std::vector<UpgradableStat*> _stats;
    std::map<::UpgradeType, engine::Ref<StatUpgradeView>> _upgradeViews;
    std::unique_ptr<BaseUpgrade> _upgrade;
    const BaseUpgradeData* _data = nullptr;
};

}  // namespace UI
