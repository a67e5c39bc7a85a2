#pragma once
// A unit's, a defender's or the stakes' sight: enemies only.
#include "game/gameplay/entities/DamageableDetector.h"

namespace Gameplay::Entities {

class UnitDetector : public DamageableDetector {
protected:
    bool IsValidTarget(IDamageable& target) const override;
};

}  // namespace Gameplay::Entities
