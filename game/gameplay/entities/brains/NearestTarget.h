#pragma once
// The one rule every brain picks its target by: the listed target nearest to a reference point by
// straight 3D distance to its Position; among equally near ones the earliest listed (the first to
// have entered the detector). A stable sort taking the first, without sorting anything.
#include <vector>

#include "engine/core/Vector3.h"
#include "game/gameplay/entities/IDamageable.h"

namespace Gameplay::Entities {

struct NearestTarget {
    IDamageable* target = nullptr;  // null when nothing is listed
    float distance = 0;             // world units
};

inline NearestTarget FindNearestTarget(const std::vector<DamageableRef>& targets, engine::Vector3 from) {
    NearestTarget nearest;
    for (const DamageableRef& ref : targets) {
        IDamageable* candidate = ref.Get();
        if (!candidate) continue;  // destroyed within this frame
        const float distance = engine::Vector3::Distance(from, candidate->Position());
        if (!nearest.target || distance < nearest.distance) nearest = {candidate, distance};
    }
    return nearest;
}

}  // namespace Gameplay::Entities
