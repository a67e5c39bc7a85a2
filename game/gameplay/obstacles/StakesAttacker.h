#pragma once
// The stakes' spikes: every `_attackInterval` seconds, each living enemy inside takes `_damage`,
// and so does each enemy striking these stakes with a melee blow (it stands at its reach, outside
// a trigger the size of the model). The trigger is the model's footprint, so a line of stakes
// hurts an enemy only through the one or two it stands on, and a striker through the one it
// strikes. The first pulse comes one interval after the stakes appear; the pulses run while the
// stakes' object is active.
#include <vector>

#include "engine/runtime/Component.h"
#include "game/gameplay/entities/IDamageable.h"

namespace Gameplay::Entities {

class UnitDetector;

class StakesAttacker : public engine::Component {
public:
    const std::vector<DamageableRef>& Damageables() const { return _damageables; }

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    // Editor-set.
    engine::Ref<UnitDetector> _detector;
    float _attackInterval = 1.0f;  // seconds, > 0
    int _damage = 10;

private:
    engine::Routine DamageRoutine();
    void OnTargetAdded(IDamageable& target);
    void OnTargetRemoved(IDamageable& target);
    void OnTargetDied(IDamageable& target);
    void Forget(IDamageable& target);
    void AddStrikers();

    std::vector<DamageableRef> _damageables;
    std::vector<DamageableRef> pulse_;  // the list as a pulse began: hits may change the real one
    bool subscribed_ = false;
    const IDamageable* self_ = nullptr;  // the obstacle on this node: what strikers hit
};

}  // namespace Gameplay::Entities
