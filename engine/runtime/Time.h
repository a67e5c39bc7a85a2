#pragma once
// The clock of the running game. Scaled values follow the global time scale; unscaled and real
// values do not. Headless runs advance real time by the fixed frame step too, so runs repeat.
#include <cstdint>

namespace engine {

class Time {
public:
    // Seconds of the current frame, scaled (the fixed step inside FixedUpdate and physics hooks).
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float TimeScale();
    static void SetTimeScale(float scale);  // negative or non-finite values are refused (logged)
    // Scaled seconds since start.
    static double TimeSinceStart();
    static double UnscaledTime();
    static double RealtimeSinceStartup();
    static std::int64_t FrameCount();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static int TargetFrameRate();  // -1: unlimited
    static void SetTargetFrameRate(int fps);
    static bool InFixedStep();

    // Used by the runtime's frame loop only.
    static void Reset();
    static void BeginFrame(float unscaledDelta);
    static void BeginFixedStep();
    static void EndFixedStep();
};

}  // namespace engine
