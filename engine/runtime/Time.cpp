/*
 * Holds the game clock in one file-wide state that the static calls read and write. BeginFrame
 * counts a frame and advances the totals; between BeginFixedStep and EndFixedStep the delta
 * getters answer with the fixed step, while the totals stand still. Bad input is refused or
 * replaced, which keeps non-finite values out of the sums.
 */
#include "engine/runtime/Time.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {
struct TimeState {
    float delta = 0;
    float unscaledDelta = 0;
    float scale = 1;
    // Totals are doubles so that small frame times are not rounded away as the sum grows.
    double time = 0;
    double unscaledTime = 0;
    double realtime = 0;
    std::int64_t frame = 0;
    float fixedDelta = 0.02f;
    int targetFrameRate = -1;
    bool inFixed = false;
};
TimeState g_time;
}  // namespace

float Time::DeltaTime() {
    return g_time.inFixed ? g_time.fixedDelta : g_time.delta;
}
float Time::UnscaledDeltaTime() {
    return g_time.inFixed ? g_time.fixedDelta : g_time.unscaledDelta;
}
float Time::TimeScale() {
    return g_time.scale;
}

void Time::SetTimeScale(float scale) {
    if (!std::isfinite(scale) || scale < 0) {
        Log::Warning("Time scale {} refused: it must be a finite number >= 0", scale);
        return;
    }
    g_time.scale = scale;
}

double Time::TimeSinceStart() {
    return g_time.time;
}
double Time::UnscaledTime() {
    return g_time.unscaledTime;
}
double Time::RealtimeSinceStartup() {
    return g_time.realtime;
}
std::int64_t Time::FrameCount() {
    return g_time.frame;
}
float Time::FixedDeltaTime() {
    return g_time.fixedDelta;
}

void Time::SetFixedDeltaTime(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) {
        Log::Warning("Fixed time step {} refused: it must be a positive number", seconds);
        return;
    }
    g_time.fixedDelta = seconds;
}

int Time::TargetFrameRate() {
    return g_time.targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
    // Zero and negatives collapse to one value: 0 and -5 both read back as -1.
    g_time.targetFrameRate = fps <= 0 ? -1 : fps;
}
bool Time::InFixedStep() {
    return g_time.inFixed;
}

void Time::Reset() {
    g_time = TimeState{};
}

void Time::BeginFrame(float unscaledDelta) {
    // A bad frame time becomes zero: the frame still counts, but no total moves or runs backwards.
    if (!std::isfinite(unscaledDelta) || unscaledDelta < 0) unscaledDelta = 0;
    ++g_time.frame;
    g_time.unscaledDelta = unscaledDelta;
    // At scale 2, a frame of 0.02 s adds 0.04 to time and 0.02 to the unscaled totals. A scale set
    // later in the frame shows from the next BeginFrame.
    g_time.delta = unscaledDelta * g_time.scale;
    g_time.unscaledTime += unscaledDelta;
    g_time.realtime += unscaledDelta;
    g_time.time += g_time.delta;
}

void Time::BeginFixedStep() {
    g_time.inFixed = true;
}
void Time::EndFixedStep() {
    g_time.inFixed = false;
}

}  // namespace engine
