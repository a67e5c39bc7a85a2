#pragma once
// The level's single energy account: filled at level start, spent by placements, refilled by kills.
#include "engine/core/Event.h"

namespace Gameplay::Abilities {

class IEnergyStorage {
public:
    virtual ~IEnergyStorage() = default;

    // Raised after every successful change, with the storage itself.
    virtual engine::Event<IEnergyStorage&>& Changed() = 0;
    // Raised after every successful TrySpend with the amount spent, before Changed.
    virtual engine::Event<int>& Spent() = 0;
    virtual int Amount() const = 0;
    virtual int MaxAmount() const = 0;
    // Both amount and maximum become `amount`: the storage is full afterwards.
    virtual void SetMax(int amount) = 0;
    // Adds up to the maximum; raises Changed even when already full. Negative: ArgumentOutOfRangeError.
    virtual void Add(int amount) = 0;
    // False with nothing changed when short; spending 0 succeeds. Negative: ArgumentOutOfRangeError.
    virtual bool TrySpend(int amount) = 0;
};

}  // namespace Gameplay::Abilities
