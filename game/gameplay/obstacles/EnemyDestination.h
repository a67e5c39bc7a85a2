#pragma once
// The segment in front of the Shelter that enemies walk to: `_width` long, centred on this node and
// running along its right axis, so enemies from different lanes spread along the Shelter's front.
// Raises OnReached whenever an enemy's collider enters this node's trigger.
#include "engine/core/Event.h"
#include "engine/core/Vector3.h"
#include "engine/physics/ITriggerListener.h"
#include "engine/runtime/Component.h"

namespace Gameplay::Entities {

class EnemyDestination : public engine::Component, public engine::ITriggerListener {
public:
    engine::Event<> OnReached;

    // The point of the segment nearest to `target`.
    engine::Vector3 GetClosestPoint(engine::Vector3 target) const;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider&) override {}

    float _width = 1.0f;  // world units, editor-set
};

}  // namespace Gameplay::Entities
