#pragma once
// A stopwatch in wall-clock (Unix) seconds: the session, background and ad-interruption timers.
// The clock can be replaced (tests of long stays in the background).
#include <functional>
#include <string>

namespace Publisher {

class VelmoraInternalTimer {
public:
    explicit VelmoraInternalTimer(std::string name) : m_timerName(std::move(name)) {}

    void ResetTimer();
    void PlayTimer();
    void PauseTimer();
    // Adds the running stretch, answers the total and resets the timer.
    double FinishTimerGetTime();
    // The total so far, the running stretch included; the timer goes on.
    double CurrentTime() const;
    bool IsCounting() const { return m_isCounting; }
    const std::string& Name() const { return m_timerName; }

    static double Now();
    static void SetClock(std::function<double()> clock);  // empty: the system clock

private:
    bool m_isCounting = false;
    std::string m_timerName;
    double m_beginTime = 0;
    double m_currentDuration = 0;
};

}  // namespace Publisher
