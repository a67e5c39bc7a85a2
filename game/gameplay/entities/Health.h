#pragma once
// Integer hit points clamped to [0, MaxAmount]. Every Subtract flashes the hit highlight of the
// same node, even one that changes nothing; AmountChanged is raised only when Amount changes, so a
// death at 0 is announced once.
#include "engine/core/Event.h"
#include "engine/runtime/Component.h"

namespace Gameplay::Entities {

class OneTimeHighlighting;
class Health;

// (component, new amount, new - old)
using OnAmountChanged = engine::Event<Health&, int, int>;

class Health : public engine::Component {
public:
    OnAmountChanged AmountChanged;

    // Called by the container when the object is built: Amount = MaxAmount.
    void Construct();
    // Amount = MaxAmount = amount, raising nothing.
    void SetMaxAmount(int amount);
    // Negative amounts are argument-out-of-range errors and change nothing.
    void Add(int amount);
    void Subtract(int amount);

    int MaxAmount() const { return _maxAmount; }
    int Amount() const { return amount_; }

    void OnPrepared() override;
    void Awake() override;

    // Editor-set ceiling.
    int _maxAmount = 100;

private:
    void Change(int amount);

    int amount_ = 0;
    engine::Ref<OneTimeHighlighting> _oneTimeHighlighting;
};

}  // namespace Gameplay::Entities
