/*
 * Projects a position onto a segment along the node's right axis and reports enemies that enter
 * the node's trigger.
 */
#include "game/gameplay/obstacles/EnemyDestination.h"

#include <limits>

#include "engine/physics/Collider.h"
#include "engine/runtime/Node.h"
#include "game/gameplay/entities/Enemy.h"

namespace Gameplay::Entities {

engine::Vector3 EnemyDestination::GetClosestPoint(engine::Vector3 target) const {
    const engine::Node& node = GetNode();
    const engine::Vector3 centre = node.Position();
    const engine::Vector3 right = node.Right();
    const float lengthSquared = right.SqrMagnitude();
    // A right axis of almost no length would make the division below blow up.
    if (lengthSquared < std::numeric_limits<float>::min()) return centre;
    // Dividing by the squared length keeps the projection correct for a right vector that is not
    // of unit length. With _width 4, a target 5 units along the axis is pulled back to 2.
    engine::Vector3 offset = right * (engine::Vector3::Dot(target - centre, right) / lengthSquared);
    const float half = _width * 0.5f;
    if (offset.SqrMagnitude() > half * half) offset = offset.Normalized() * half;
    return centre + offset;
}

void EnemyDestination::OnTriggerEnter(engine::Collider& other) {
    if (other.GetNode().GetComponent<Enemy>() && OnReached.HasListeners()) OnReached.Raise();
}

}  // namespace Gameplay::Entities
