#pragma once
// One per level (bound in the level scope), created empty (0 of 0) until the level starts.
#include "game/gameplay/abilities/IEnergyStorage.h"

namespace Gameplay::Abilities {

class EnergyStorage final : public IEnergyStorage {
public:
    engine::Event<IEnergyStorage&>& Changed() override { return changed_; }
    engine::Event<int>& Spent() override { return spent_; }
    int Amount() const override { return amount_; }
    int MaxAmount() const override { return maxAmount_; }
    void SetMax(int amount) override;
    void Add(int amount) override;
    bool TrySpend(int amount) override;

private:
    engine::Event<IEnergyStorage&> changed_;
    engine::Event<int> spent_;
    int amount_ = 0;
    int maxAmount_ = 0;
};

}  // namespace Gameplay::Abilities
