#include "game/gameplay/entities/DamageableDetector.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/runtime/Node.h"

namespace Gameplay::Entities {

namespace {
constexpr std::size_t kReservedTargets = 32;
constexpr std::size_t kCrowdedTargets = 128;

// Lists for detectors a crowd passes through, lent and given back. Each detector growing its own
// list the first time it is crowded would allocate all through a long fight; lent lists stop
// allocating once there are as many as detectors crowded at the same time.
std::vector<std::vector<DamageableRef>>& CrowdedLists() {
    static std::vector<std::vector<DamageableRef>> lists;
    return lists;
}
void GiveBack(std::vector<DamageableRef>& list) {
    auto& lists = CrowdedLists();
    list.clear();
    if (lists.capacity() == lists.size()) lists.reserve(std::max<std::size_t>(64, lists.size() * 2));
    lists.push_back(std::move(list));
    list = std::vector<DamageableRef>();
}
}  // namespace

// Room for a crowded fight up front, so targets coming and going in a battle allocate nothing;
// built ahead in a stock, it is made then rather than at the wake.
void DamageableDetector::OnPrepared() {
    _targets.reserve(kReservedTargets);
}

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
    if (_targets.size() == _targets.capacity()) Widen();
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
    Narrow();
    TargetRemoved.Raise(target);
}

void DamageableDetector::Widen() {
    auto& lists = CrowdedLists();
    std::vector<DamageableRef> wide;
    if (!lists.empty() && lists.back().capacity() > _targets.size()) {
        wide = std::move(lists.back());
        lists.pop_back();
    } else {
        wide.reserve(std::max(kCrowdedTargets, _targets.size() * 2));
    }
    wide.assign(_targets.begin(), _targets.end());
    if (_own.capacity() == 0) {
        _targets.clear();
        _own.swap(_targets);
    } else {
        GiveBack(_targets);  // a lent list outgrown, for a smaller crowd
    }
    _targets = std::move(wide);
}

void DamageableDetector::Narrow() {
    // Half the own list's room: a crowd hovering at its size does not swap lists every frame.
    if (_own.capacity() == 0 || _targets.size() > kReservedTargets / 2) return;
    _own.assign(_targets.begin(), _targets.end());
    GiveBack(_targets);
    _targets.swap(_own);
}

void DamageableDetector::OnTargetDied(IDamageable& target) {
    Remove(target);
}

void DamageableDetector::PruneDestroyed() {
    std::erase_if(_targets, [](const DamageableRef& r) { return !r; });
    Narrow();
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
