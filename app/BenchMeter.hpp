#pragma once

#include "app/BenchReport.hpp"

#include <chrono>
#include <functional>

namespace app {

// Measures steady play for `vrel --bench`: the frames after the warm-up.
class BenchMeter {
public:
    static constexpr long warmupFrames = 60;

    void noteFirstFrame(double secondsSinceStart) { firstFrameSeconds_ = secondsSinceStart; }
    // After each frame shown; the first frame of steady play starts the measuring.
    void afterFrame(long frameCount);
    // One frame's time, its drawing included; counted only while measuring.
    void count(double frameSeconds, double drawSeconds);
    bool hasMeasured(long frames) const { return measuring_ && frames_ >= frames; }
    // What was measured so far; the rest of the report is the caller's to fill in.
    BenchReport report() const;

private:
    bool measuring_ = false;
    double cpuStart_ = 0;
    std::chrono::steady_clock::time_point wallStart_;
    double firstFrameSeconds_ = 0;
    double logicSeconds_ = 0;
    double logicWorst_ = 0;
    double drawSeconds_ = 0;
    long frames_ = 0;
};

// The share of one core the whole process used while `work` ran.
double coreShareWhile(const std::function<void()>& work);

} // namespace app
