#pragma once
// Plays a random variant of a state: each time the state it sits on is entered, one of
// `_statesNames` is picked and, unless it is the state just entered, cross-faded to.
//
// Content attaches it with the AnimatorRandomStates component on the animator's node:
//   {"type": "AnimatorRandomStates", "state": "Idle", "_crossfadeTime": 0.1,
//    "_statesNames": ["Idle", "Idle2", "Idle3"]}
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/StateBehaviour.h"
#include "engine/runtime/Component.h"

namespace Gameplay::Entities {

class AnimatorRandomBehaviour : public engine::IStateBehaviour {
public:
    AnimatorRandomBehaviour(float crossfadeTime, std::vector<engine::NameHash> statesNames)
        : _crossfadeTime(crossfadeTime), _statesNames(std::move(statesNames)) {}

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;

    int IsCrossFadingFromThis() const { return _isCrossFadingFromThis; }

private:
    float _crossfadeTime = 0.1f;
    std::vector<engine::NameHash> _statesNames;  // short-name hashes
    int _isCrossFadingFromThis = -1;
};

class AnimatorRandomStates : public engine::Component {
public:
    void Awake() override;

    engine::NameHash state = 0;
    float _crossfadeTime = 0.1f;
    std::vector<engine::NameHash> _statesNames;
};

}  // namespace Gameplay::Entities
