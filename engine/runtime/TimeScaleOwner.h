#pragma once
// The one owner of the global time scale. Pause, game speed, the tutorial's slow-downs and freezes
// and the consent screen's stop each hold a factor under their own name; the global scale is the
// product of all factors, so no request can undo another's (a tutorial freeze survives a speed
// change, a consent stop survives the tutorial's restore). Nobody else writes Time::SetTimeScale.
//
//   TimeScaleOwner::Set("speed", 2);      // x2 game speed
//   TimeScaleOwner::Set("tutorial", 0);   // freeze; Clear("tutorial") restores
#include <string_view>

namespace engine {

class TimeScaleOwner {
public:
    // Sets (or replaces) the factor held under `source`; a negative or non-finite factor is refused
    // (logged) and the old one kept. At most kMaxSources distinct sources; more are refused (logged).
    static void Set(std::string_view source, float factor);
    // Drops the factor of `source` (as if it were 1). No-op when absent.
    static void Clear(std::string_view source);
    // The factor held under `source`, 1 when absent.
    static float Get(std::string_view source);
    // Product of every held factor: what Time::TimeScale() reads after any Set or Clear.
    static float Composed();
    // Forgets every factor and sets the scale to 1 (runtime reset, tests).
    static void Reset();

    static constexpr int kMaxSources = 16;
};

}  // namespace engine
