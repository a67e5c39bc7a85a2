#pragma once
// An attacker whose rate of fire is set by numbers rather than by a clip: the mortar's.
#include "game/gameplay/entities/attackers/Attacker.h"

namespace Gameplay::Entities {

class TimingAttacker : public Attacker {
public:
    // Seconds between shots.
    virtual void SetAttackInterval(float interval) = 0;
    virtual void SetRotateSpeed(float speed) = 0;
    // World units per second of projectile flight.
    virtual void SetAttackSpeed(float speed) = 0;
};

}  // namespace Gameplay::Entities
