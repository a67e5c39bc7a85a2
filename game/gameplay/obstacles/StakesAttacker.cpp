/*
 * Deals damage in timed pulses to everything the detector lists and to melee enemies attacking
 * this obstacle. The detector's events keep _damageables current, and a target's Died removes it
 * as well. Each pulse works on pulse_, a separate list built just before the damage is dealt.
 */
#include "game/gameplay/obstacles/StakesAttacker.h"

#include <algorithm>

#include "engine/runtime/Node.h"
#include "game/gameplay/entities/Enemy.h"
#include "game/gameplay/entities/UnitDetector.h"
#include "game/gameplay/entities/attackers/MeleeAttacker.h"
#include "game/gameplay/obstacles/Obstacle.h"

namespace Gameplay::Entities {

void StakesAttacker::Awake() {
    self_ = GetNode().GetComponent<Obstacle>();
    if (UnitDetector* detector = _detector.Get()) {
        detector->TargetAdded.Subscribe(this, &StakesAttacker::OnTargetAdded);
        detector->TargetRemoved.Subscribe(this, &StakesAttacker::OnTargetRemoved);
        subscribed_ = true;
    }
}

void StakesAttacker::OnEnable() {
    StartRoutine(DamageRoutine());
}

engine::Routine StakesAttacker::DamageRoutine() {
    for (;;) {
        // The wait comes first, so a target is not hurt at the moment the routine starts.
        co_await engine::Wait::Seconds(_attackInterval);
        // TakeDamage can raise Died, which erases from _damageables through Forget; looping over a
        // copy keeps the iteration valid.
        pulse_.assign(_damageables.begin(), _damageables.end());
        // Runs after the copy because it checks pulse_ for duplicates. Two listed targets plus one
        // striker outside give three hits, but only two if that striker is already listed.
        AddStrikers();
        for (const DamageableRef& ref : pulse_) {
            // A target killed earlier in this pulse has left the list through its Died already.
            IDamageable* target = ref.Get();
            if (target && !target->IsDead()) target->TakeDamage(_damage);
        }
        pulse_.clear();
    }
}

void StakesAttacker::AddStrikers() {
    if (!self_) return;
    for (Enemy* enemy : Enemy::List) {
        // Only enemies with a melee attacker aimed at this very obstacle qualify; ranged ones go
        // unharmed unless the detector lists them.
        const Attacker* attacker = enemy->Attacker();
        if (!attacker || attacker->Target() != self_ || !dynamic_cast<const MeleeAttacker*>(attacker))
            continue;
        // Already inside: hurt once.
        const bool listed = std::any_of(pulse_.begin(), pulse_.end(), [enemy](const DamageableRef& r) {
            return r.GetUnchecked() == enemy;
        });
        if (!listed) pulse_.push_back(MakeDamageableRef(*enemy));
    }
}

void StakesAttacker::OnTargetAdded(IDamageable& target) {
    _damageables.push_back(MakeDamageableRef(target));
    target.Died().Subscribe(this, &StakesAttacker::OnTargetDied);
}

void StakesAttacker::OnTargetRemoved(IDamageable& target) {
    Forget(target);
}

void StakesAttacker::OnTargetDied(IDamageable& target) {
    Forget(target);
}

void StakesAttacker::Forget(IDamageable& target) {
    auto it = std::find_if(_damageables.begin(), _damageables.end(),
                           [&target](const DamageableRef& r) { return r.GetUnchecked() == &target; });
    // A target can be reported both dead and removed; the second report finds no entry and ends
    // here.
    if (it == _damageables.end()) return;
    // One Died subscription per listed entry, so the two stay paired.
    target.Died().Unsubscribe(this, &StakesAttacker::OnTargetDied);
    _damageables.erase(it);
}

void StakesAttacker::OnDestroy() {
    // Entries still listed hold a live Died subscription, which must go before this component
    // does.
    for (const DamageableRef& ref : _damageables)
        if (IDamageable* target = ref.Get()) target->Died().Unsubscribe(this, &StakesAttacker::OnTargetDied);
    _damageables.clear();
    if (subscribed_) {
        if (UnitDetector* detector = _detector.Get()) {
            detector->TargetAdded.Unsubscribe(this, &StakesAttacker::OnTargetAdded);
            detector->TargetRemoved.Unsubscribe(this, &StakesAttacker::OnTargetRemoved);
        }
        subscribed_ = false;
    }
}

}  // namespace Gameplay::Entities
