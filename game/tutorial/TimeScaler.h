#pragma once
// Changes the game speed smoothly and remembers the speed to return to; the tutorial freezes the game
// with it while the player reads or taps. It holds the time-scale owner's "tutorial" factor, so a
// freeze composes with pause and game speed instead of overwriting them. Its own speed change runs on
// real time: a scaled tween towards 0 would slow itself down and never reach 0, and one from 0 would
// never start.
//
//   TimeScaler::Instance()->SetStopTime();     // freeze over _scaleDuration
//   TimeScaler::Instance()->SetNormalScale();  // back to the speed in force before the freeze
#include "engine/tween/Tween.h"
#include "game/common/Singleton.h"

namespace Tutorial {

class TimeScaler : public Singleton<TimeScaler> {
public:
    // The time-scale owner's source this component writes.
    static constexpr const char* kSource = "tutorial";

    // Editor-set: length of every speed change (seconds).
    float _scaleDuration = 0.5f;

    // Tweens the speed from where it is now to `target` over _scaleDuration; a running change is
    // killed where it stands, so the new one continues from the speed reached so far.
    void SetTimeScale(float target);
    // Remembers the current speed, then changes it to 0.
    void SetStopTime();
    // Changes the speed back to the remembered one.
    void SetNormalScale();
    void RememberCurrentTimeScale();
    // Speed 1 at once (no tween), and 1 remembered.
    void RestartTime();

    // The tutorial's factor of the game speed now.
    static float CurrentScale();
    float RememberedScale() const { return _currentTime; }
    bool IsChanging() const { return _timeScalerTween.IsActive(); }

    void Start() override { RememberCurrentTimeScale(); }
    // Leaving the scene never leaves the game frozen.
    void OnDestroy() override;

private:
    float _currentTime = 1;
    engine::Tween _timeScalerTween;
};

}  // namespace Tutorial
