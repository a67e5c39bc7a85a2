#pragma once
// Anything that can be attacked: units, enemies, defenders, obstacles and the Shelter.
#include "engine/core/Event.h"
#include "engine/core/Vector3.h"
#include "engine/runtime/Component.h"

namespace Gameplay::Entities {

class IDamageable;

// Raised with the dead object itself.
using OnDied = engine::Event<IDamageable&>;

class IDamageable {
public:
    virtual ~IDamageable() = default;

    virtual OnDied& Died() = 0;
    virtual bool IsDead() const = 0;
    virtual void TakeDamage(int amount) = 0;
    // Where attackers aim and from where distances are measured (world units).
    virtual engine::Vector3 Position() const = 0;

    // The component whose lifetime is this target's: weak handles to the target watch it.
    virtual const engine::Component& DamageableOwner() const = 0;
};

// A weak handle to a target; reads empty once the target's component is destroyed.
using DamageableRef = engine::Ref<IDamageable>;

inline DamageableRef MakeDamageableRef(IDamageable& target) {
    return DamageableRef(&target, target.DamageableOwner());
}

}  // namespace Gameplay::Entities
