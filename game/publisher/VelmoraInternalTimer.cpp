/*
 * Measures elapsed seconds as a stored total plus the running stretch since the last PlayTimer().
 * PauseTimer() adds that stretch to the total, and CurrentTime() reads both without stopping.
 */
#include "game/publisher/VelmoraInternalTimer.h"

#include <chrono>

namespace Publisher {

namespace {
std::function<double()>& Clock() {
    static std::function<double()> clock;
    return clock;
}
}  // namespace

double VelmoraInternalTimer::Now() {
    // A clock set through SetClock() replaces the system clock for every timer.
    if (Clock()) return Clock()();
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

void VelmoraInternalTimer::SetClock(std::function<double()> clock) {
    Clock() = std::move(clock);
}

void VelmoraInternalTimer::ResetTimer() {
    m_currentDuration = 0;
    m_beginTime = 0;
    m_isCounting = false;
}

void VelmoraInternalTimer::PlayTimer() {
    // Playing a timer that already counts restarts the stretch and drops its unsaved seconds;
    // pause first to keep them.
    m_beginTime = Now();
    m_isCounting = true;
}

void VelmoraInternalTimer::PauseTimer() {
    if (m_isCounting) m_currentDuration += Now() - m_beginTime;
    m_isCounting = false;
}

double VelmoraInternalTimer::CurrentTime() const {
    return m_currentDuration + (m_isCounting ? Now() - m_beginTime : 0);
}

double VelmoraInternalTimer::FinishTimerGetTime() {
    double total = CurrentTime();
    ResetTimer();
    return total;
}

}  // namespace Publisher
