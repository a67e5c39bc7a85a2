#pragma once
// What the tutorial asks of the player right now, for code that plays through the pointer (the
// autoplayer, bots, tests). Read it each frame and act on it; it says nothing about how the
// tutorial gets there. Points are pointer coordinates: screen pixels from the bottom-left.
//
//   const Tutorial::TutorialHint hint = Tutorial::CurrentTutorialHint(runtime.Scenes());
//   if (hint.action == Tutorial::TutorialHint::Action::Tap) tap(hint.from);
#include "engine/core/Vector2.h"

namespace engine {
class SceneManager;
}

namespace Tutorial {

struct TutorialHint {
    enum class Action {
        None,  // the tutorial steers nothing now: play as usual
        Wait,  // it holds the game (cards blocked, game frozen or a text shown): keep the pointer up
        Tap,   // tap `from` (press and release there)
        Drag,  // press at `from`, move to `to`, release; repeat until the hint changes
    };

    Action action = Action::None;
    engine::Vector2 from;  // Tap: the point; Drag: where the stroke starts
    engine::Vector2 to;    // Drag: where it ends; Tap: equal to `from`

    bool operator==(const TutorialHint&) const = default;
};

// The hint of the tutorial in the loaded scenes; None without one or once every stage is done.
TutorialHint CurrentTutorialHint(const engine::SceneManager& scenes);

}  // namespace Tutorial
