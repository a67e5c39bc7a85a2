/*
 * Keeps the energy amount and its maximum, updating the numbers before raising events, so
 * listeners read the new state.
 */
#include "game/gameplay/abilities/EnergyStorage.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Errors.h"

namespace Gameplay::Abilities {

void EnergyStorage::SetMax(int amount) {
    amount_ = amount;
    maxAmount_ = amount;
    changed_.Raise(*this);
}

void EnergyStorage::Add(int amount) {
    if (amount < 0) throw engine::ArgumentOutOfRangeError("amount", "Addition amount must not be negative");
    // Summed in 64 bits so a huge refill clamps to the maximum instead of wrapping.
    const std::int64_t sum = static_cast<std::int64_t>(amount_) + amount;
    // With 8 of 10, adding 5 sums to 13 and is stored as 10.
    amount_ = static_cast<int>(std::max<std::int64_t>(0, std::min<std::int64_t>(sum, maxAmount_)));
    changed_.Raise(*this);
}

bool EnergyStorage::TrySpend(int amount) {
    if (amount < 0)
        throw engine::ArgumentOutOfRangeError("amount", "Subtraction amount must not be negative");
    if (amount_ < amount) return false;
    amount_ -= amount;
    // Spent listeners already see the reduced amount: spending 3 of 5 shows them 2.
    spent_.Raise(amount);
    changed_.Raise(*this);
    return true;
}

}  // namespace Gameplay::Abilities
