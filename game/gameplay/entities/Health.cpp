#include "game/gameplay/entities/Health.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Errors.h"
#include "engine/runtime/Node.h"
#include "game/gameplay/entities/OneTimeHighlighting.h"

namespace Gameplay::Entities {

void Health::Construct() {
    amount_ = _maxAmount;
}

void Health::SetMaxAmount(int amount) {
    _maxAmount = amount;
    amount_ = amount;
}

// Built ahead in a stock: room now for the entity's own components, which subscribe when it wakes.
void Health::OnPrepared() {
    AmountChanged.Reserve(2);
}

void Health::Awake() {
    _oneTimeHighlighting = GetNode().GetComponent<OneTimeHighlighting>();
}

void Health::Add(int amount) {
    if (amount < 0)
        throw engine::ArgumentOutOfRangeError("amount", "Health addition amount can't be negative");
    // Summed wide so a huge heal clamps instead of wrapping round.
    Change(static_cast<int>(std::min<std::int64_t>(_maxAmount, std::int64_t{amount_} + amount)));
}

void Health::Subtract(int amount) {
    if (amount < 0)
        throw engine::ArgumentOutOfRangeError("amount", "Health subtraction amount can't be negative");
    if (OneTimeHighlighting* flash = _oneTimeHighlighting.Get()) flash->Highlight();
    Change(static_cast<int>(std::max<std::int64_t>(0, std::int64_t{amount_} - amount)));
}

void Health::Change(int amount) {
    if (amount == amount_) return;
    const int delta = amount - amount_;
    amount_ = amount;
    if (AmountChanged.HasListeners()) AmountChanged.Raise(*this, amount, delta);
}

}  // namespace Gameplay::Entities
