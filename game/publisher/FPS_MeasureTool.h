#pragma once
// Measures the frame rate over a level: one reading (1 / the real frame time, truncated) at the
// start and one every interval, then the average and the 1 % and 5 % percentiles (the slowest
// frames). Driven by Tick(real frame time) once per frame.
#include <vector>

namespace Publisher {

struct FpsResult {
    int fps_avg = 0;
    int fps_perc_1 = 0;
    int fps_perc_5 = 0;
};

class FPS_MeasureTool {
public:
    explicit FPS_MeasureTool(float measurementIntervals = 1.0f)
        : m_measurementIntervals(measurementIntervals) {}

    void StartMeasure(float currentFrameSeconds);
    void Tick(float realFrameSeconds);
    FpsResult StopMeasure();
    bool IsMeasuring() const { return m_isMeasuring; }
    const std::vector<int>& Readings() const { return m_readings; }

    // Percentile p (0..1) of ascending `sorted` readings by linear interpolation; 0 when empty.
    static double Percentile(const std::vector<int>& sorted, double p);

private:
    void Take(float frameSeconds);
    std::vector<int> m_readings;
    bool m_isMeasuring = false;
    float m_measurementIntervals;
    float untilNext_ = 0;
};

}  // namespace Publisher
