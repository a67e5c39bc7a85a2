/*
 * Samples the frame rate at intervals between StartMeasure and StopMeasure and condenses the
 * samples into an average and two low percentiles. Take records a reading and sets the next wait,
 * and Tick counts that wait down. Stopping without readings gives zeros.
 */
#include "game/publisher/FPS_MeasureTool.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

#include "game/publisher/VelmoraLogger.h"

namespace Publisher {

void FPS_MeasureTool::StartMeasure(float currentFrameSeconds) {
    m_isMeasuring = true;
    m_readings.clear();
    Take(currentFrameSeconds);
}

void FPS_MeasureTool::Take(float frameSeconds) {
    // A frame of 0.016 s gives 62; a zero or negative time gives 0 instead of a division by zero.
    int reading = frameSeconds > 0 ? static_cast<int>(1.0f / frameSeconds) : 0;
    m_readings.push_back(reading);
    VelmoraLogger::LogMessage("===[Measure tick!_Current FPS:_" + std::to_string(reading) +
                                  "_Current records:_" + std::to_string(m_readings.size()) + "]===",
                              VelmoraLogLevel::Verbose);
    // The wait is whole milliseconds, as the kit's loop waits.
    untilNext_ = std::floor(m_measurementIntervals * 1000.0f) / 1000.0f;
}

void FPS_MeasureTool::Tick(float realFrameSeconds) {
    if (!m_isMeasuring) return;
    untilNext_ -= realFrameSeconds;
    // At most one reading per tick, and the wait restarts in full, so any overshoot is not carried
    // over.
    if (untilNext_ <= 0) Take(realFrameSeconds);
}

double FPS_MeasureTool::Percentile(const std::vector<int>& sorted, double p) {
    if (sorted.empty()) return 0;
    double n = static_cast<double>(sorted.size());
    // h is a fractional rank counted from 1. For 10, 20, 30 and p = 0.05 it is 1.1, which gives 10
    // + 0.1 * 10 = 11.
    double h = (n - 1) * p + 1;
    if (h <= 1) return sorted.front();
    if (h >= n) return sorted.back();
    auto k = static_cast<std::size_t>(h);
    // Here h lies strictly between 1 and n, so k is at most n - 1 and both indexes are in range.
    return sorted[k - 1] + (h - static_cast<double>(k)) * (sorted[k] - sorted[k - 1]);
}

FpsResult FPS_MeasureTool::StopMeasure() {
    m_isMeasuring = false;
    std::vector<int> sorted = m_readings;
    std::sort(sorted.begin(), sorted.end());
    FpsResult result;
    if (!sorted.empty()) {
        long long sum = std::accumulate(sorted.begin(), sorted.end(), 0LL);
        result.fps_avg = static_cast<int>(sum / static_cast<long long>(sorted.size()));
        result.fps_perc_1 = static_cast<int>(Percentile(sorted, 0.01));
        result.fps_perc_5 = static_cast<int>(Percentile(sorted, 0.05));
    }
    m_readings.clear();
    return result;
}

}  // namespace Publisher
