#pragma once
// Clip events call named operations on the components of the animator's node: every component
// there that implements IAnimationEventReceiver gets OnAnimationEvent with the event's name hash,
// in component order, right after the animator's update step (see AnimationSystem.h).
#include "engine/core/NameHash.h"

namespace engine {

namespace AnimationEvents {
// The operations the game's clips call, hashed once.
inline constexpr NameHash OnAnimationHit = HashName("OnAnimationHit");
inline constexpr NameHash OnStartAttack = HashName("OnStartAttack");
inline constexpr NameHash OnEndAttack = HashName("OnEndAttack");
inline constexpr NameHash OnAnimationFinished = HashName("OnAnimationFinished");
}  // namespace AnimationEvents

class IAnimationEventReceiver {
public:
    virtual ~IAnimationEventReceiver() = default;
    virtual void OnAnimationEvent(NameHash name) = 0;
};

}  // namespace engine
