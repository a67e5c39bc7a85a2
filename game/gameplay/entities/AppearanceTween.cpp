/*
 * Applies the squashed scale at once and returns the running tween, so an owner such as Enemy can
 * kill it.
 */
#include "game/gameplay/entities/AppearanceTween.h"

#include "engine/runtime/Node.h"
#include "engine/tween/TweenManager.h"

namespace Gameplay::Entities {

engine::Tween PlayAppearance(engine::Node& node) {
    node.SetLocalScale({0.5f, 0.25f, 0.5f});
    return engine::Tweens().Scale(node, engine::Vector3::One(), 0.5f).SetEase(engine::Ease::OutBounce);
}

}  // namespace Gameplay::Entities
