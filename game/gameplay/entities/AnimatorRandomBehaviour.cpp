/*
 * Swaps the state just entered for a random pick from a list by cross-fading.
 * AnimatorRandomStates::Awake looks up the Animator on its own node and attaches the behaviour
 * with the configured hashes and fade time; after that the animator's callbacks drive it.
 */
#include "game/gameplay/entities/AnimatorRandomBehaviour.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/runtime/Node.h"

namespace Gameplay::Entities {

void AnimatorRandomBehaviour::OnStateEnter(engine::Animator& animator,
                                           const engine::AnimatorStateInfo& state) {
    if (_statesNames.empty()) return;
    const int pick = engine::Random::Global().Range(0, static_cast<int>(_statesNames.size()));
    const engine::NameHash chosen = _statesNames[static_cast<std::size_t>(pick)];
    // Listing the state itself gives it a share of the picks: with Idle entered and Idle drawn, it
    // simply keeps playing.
    if (chosen == state.nameHash) return;
    animator.CrossFade(chosen, _crossfadeTime);
    _isCrossFadingFromThis = static_cast<int>(state.fullPathHash);
}

void AnimatorRandomBehaviour::OnStateExit(engine::Animator&, const engine::AnimatorStateInfo& state) {
    if (static_cast<int>(state.nameHash) == _isCrossFadingFromThis) _isCrossFadingFromThis = -1;
}

void AnimatorRandomStates::Awake() {
    engine::Animator* animator = GetNode().GetComponent<engine::Animator>();
    if (!animator) {
        engine::Log::Error("AnimatorRandomStates on \"{}\" has no Animator beside it", GetNode().Name());
        return;
    }
    animator->AddStateBehaviour<AnimatorRandomBehaviour>(state, _crossfadeTime, _statesNames);
}

}  // namespace Gameplay::Entities
