#include "game/gameplay/entities/DamageableDetector.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/runtime/Node.h"

namespace Gameplay::Entities {

namespace {
constexpr std::size_t kReservedTargets = 32;
}

// Room for a crowded fight up front, so targets coming and going in a battle allocate nothing.
void DamageableDetector::Awake() {
    _targets.reserve(kReservedTargets);
}

bool DamageableDetector::HasTargets() const {
    for (const DamageableRef& t : _targets)
        if (t) return true;
    return false;
}

IDamageable* DamageableDetector::FindNearest(engine::Vector3 from) const {
    IDamageable* nearest = nullptr;
    float best = 0;
    for (const DamageableRef& ref : _targets) {
        IDamageable* t = ref.Get();
        if (!t) continue;
        const float d = engine::Vector3::SqrDistance(from, t->Position());
        // Strictly nearer only: a tie keeps the one that arrived first.
        if (!nearest || d < best) {
            nearest = t;
            best = d;
        }
    }
    return nearest;
}

void DamageableDetector::OnTriggerEnter(engine::Collider& other) {
    IDamageable* target = other.GetNode().GetComponent<IDamageable>();
    if (!target || !IsValidTarget(*target) || target->IsDead()) return;
    Add(*target);
}

void DamageableDetector::OnTriggerExit(engine::Collider& other) {
    if (IDamageable* target = other.GetNode().GetComponent<IDamageable>())
        Remove(*target);
    else
        PruneDestroyed();  // its component went first; only the dead handle is left
}

void DamageableDetector::Add(IDamageable& target) {
    target.Died().Subscribe(this, &DamageableDetector::OnTargetDied);
    _targets.push_back(MakeDamageableRef(target));
    TargetAdded.Raise(target);
}

void DamageableDetector::Remove(IDamageable& target) {
    PruneDestroyed();
    auto it = std::find_if(_targets.begin(), _targets.end(),
                           [&target](const DamageableRef& r) { return r.GetUnchecked() == &target; });
    if (it == _targets.end()) return;
    target.Died().Unsubscribe(this, &DamageableDetector::OnTargetDied);
    _targets.erase(it);
    TargetRemoved.Raise(target);
}

void DamageableDetector::OnTargetDied(IDamageable& target) {
    Remove(target);
}

void DamageableDetector::PruneDestroyed() {
    std::erase_if(_targets, [](const DamageableRef& r) { return !r; });
}

void DamageableDetector::OnDestroy() {
    PruneDestroyed();
    while (!_targets.empty()) {
        IDamageable* first = _targets.front().Get();
        if (first)
            Remove(*first);
        else
            PruneDestroyed();
    }
}

}  // namespace Gameplay::Entities
