#pragma once

#include "app/BenchReport.hpp"

#include <chrono>
#include <functional>
#include <vector>

namespace app {

// Measures steady play for `vrel --bench`: the frames after the warm-up.
class BenchMeter {
public:
    static constexpr long warmupFrames = 60;

    // Room for the samples of `frames` measured frames, so that measuring allocates nothing
    // while the game plays.
    void expect(long frames) { logic_.reserve(static_cast<std::size_t>(frames)); }
    void noteFirstFrame(double secondsSinceStart) { firstFrameSeconds_ = secondsSinceStart; }
    // After each frame shown; the first frame of steady play starts the measuring.
    void afterFrame(long frameCount);
    // One frame: its logic (the engine's frame without the drawing), its drawing and the built-in
    // player's turn before it, each in CPU seconds of the main thread; counted only while measuring.
    void count(double logicSeconds, double drawSeconds, double playerSeconds = 0);
    bool hasMeasured(long frames) const { return measuring_ && static_cast<long>(logic_.size()) >= frames; }
    // What was measured so far; the rest of the report is the caller's to fill in.
    BenchReport report() const;

private:
    bool measuring_ = false;
    double cpuStart_ = 0;
    std::chrono::steady_clock::time_point wallStart_;
    double firstFrameSeconds_ = 0;
    std::vector<double> logic_;
    double drawSeconds_ = 0;
    double playerSeconds_ = 0;
};

// The share of one core the whole process used while `work` ran.
double coreShareWhile(const std::function<void()>& work);

} // namespace app
