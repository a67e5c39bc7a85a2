/*
 * Changes the tutorial's share of the game speed with a real-time tween on the kSource factor;
 * SetStopTime stores that factor in _currentTime before heading to 0, and SetNormalScale heads
 * back to it.
 */
#include "game/tutorial/TimeScaler.h"

#include "engine/runtime/TimeScaleOwner.h"
#include "engine/tween/TweenManager.h"

namespace Tutorial {

float TimeScaler::CurrentScale() {
    return engine::TimeScaleOwner::Get(kSource);
}

void TimeScaler::SetTimeScale(float target) {
    _timeScalerTween.Kill();
    _timeScalerTween =
        engine::Tweens()
            .To(
                &TimeScaler::CurrentScale, [](float v) { engine::TimeScaleOwner::Set(kSource, v); }, target,
                _scaleDuration)
            .SetUpdate(engine::UpdateType::Unscaled)
            .SetTarget(*this);
}

void TimeScaler::SetStopTime() {
    RememberCurrentTimeScale();
    SetTimeScale(0);
}

void TimeScaler::SetNormalScale() {
    SetTimeScale(_currentTime);
}

void TimeScaler::RememberCurrentTimeScale() {
    _currentTime = CurrentScale();
}

void TimeScaler::RestartTime() {
    // Killed first, since a tween still running would write its next value over the cleared
    // factor.
    _timeScalerTween.Kill();
    engine::TimeScaleOwner::Clear(kSource);
    _currentTime = 1;
}

void TimeScaler::OnDestroy() {
    RestartTime();
    Singleton::OnDestroy();
}

}  // namespace Tutorial
