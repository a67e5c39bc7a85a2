#pragma once
// A pointing hand that taps in a loop: the hand presses down, a ring flashes under the finger, the
// hand lifts. Real time throughout, so it keeps tapping while the game is frozen.
#include "engine/runtime/Component.h"
#include "engine/runtime/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class RectTransform;
}

namespace Tutorial {

class HandTapComponent : public engine::Component {
public:
    // Editor-set.
    engine::Ref<engine::RectTransform> _handRect;
    engine::Ref<engine::RectTransform> _circleRect;

    // Grows the hand to full size, then taps until StopWiggle.
    void StartWiggle();
    // Stops tapping and shrinks hand and ring away.
    void StopWiggle();
    bool IsTapping() const { return _tapSeq.IsActive(); }

    void Start() override;
    void OnDestroy() override;

private:
    void Loop();

    engine::Sequence _tapSeq;
    engine::Tween grow_;
};

}  // namespace Tutorial
