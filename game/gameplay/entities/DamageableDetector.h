#pragma once
// The targets inside a trigger volume of the owner, in order of arrival. Sits on the trigger's
// node; a collider counts when its own node carries a valid, living IDamageable. A target is
// dropped when it leaves or dies. No duplicate check: a target with two colliders inside is listed
// twice, and must leave (or die) twice.
#include <vector>

#include "engine/core/Event.h"
#include "engine/physics/ITriggerListener.h"
#include "engine/runtime/Component.h"
#include "game/gameplay/entities/IDamageable.h"

namespace Gameplay::Entities {

using OnTargetChanged = engine::Event<IDamageable&>;

class DamageableDetector : public engine::Component, public engine::ITriggerListener {
public:
    OnTargetChanged TargetAdded;
    OnTargetChanged TargetRemoved;

    // In arrival order. Entries read empty only for a target destroyed within this frame.
    const std::vector<DamageableRef>& Targets() const { return _targets; }
    bool HasTargets() const;

    // The listed target nearest to `from` by straight 3D distance; among equally near ones the
    // earliest to have arrived. Null when nothing is listed.
    IDamageable* FindNearest(engine::Vector3 from) const;

    void OnPrepared() override;
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnDestroy() override;

protected:
    virtual bool IsValidTarget(IDamageable& target) const = 0;

private:
    void Add(IDamageable& target);
    void Remove(IDamageable& target);
    void OnTargetDied(IDamageable& target);
    void PruneDestroyed();
    void Widen();   // before a full list takes one more
    void Narrow();  // after removals: gives a lent list back once the crowd has thinned out

    std::vector<DamageableRef> _targets;
    std::vector<DamageableRef> _own;  // the detector's own list, set aside while it uses a lent one
};

}  // namespace Gameplay::Entities
