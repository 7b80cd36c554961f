#include "app/BenchMeter.hpp"

#include "app/ProcessStats.hpp"

#include <algorithm>

namespace app {

using Clock = std::chrono::steady_clock;

void BenchMeter::afterFrame(long frameCount) {
    if (measuring_ || frameCount < warmupFrames)
        return;
    measuring_ = true;
    cpuStart_ = processCpuSeconds();
    wallStart_ = Clock::now();
}

void BenchMeter::count(double frameSeconds, double drawSeconds) {
    if (!measuring_)
        return;
    const double logic = frameSeconds - drawSeconds;
    logicSeconds_ += logic;
    logicWorst_ = std::max(logicWorst_, logic);
    drawSeconds_ += drawSeconds;
    ++frames_;
}

BenchReport BenchMeter::report() const {
    BenchReport report;
    if (measuring_) {
        report.wallSeconds = std::chrono::duration<double>(Clock::now() - wallStart_).count();
        report.cpuSeconds = processCpuSeconds() - cpuStart_;
    }
    report.frames = frames_;
    report.logicSeconds = logicSeconds_;
    report.logicWorst = logicWorst_;
    report.drawSeconds = drawSeconds_;
    report.firstFrameSeconds = firstFrameSeconds_;
    return report;
}

double coreShareWhile(const std::function<void()>& work) {
    const double cpuStart = processCpuSeconds();
    const auto wallStart = Clock::now();
    work();
    return (processCpuSeconds() - cpuStart) / std::chrono::duration<double>(Clock::now() - wallStart).count();
}

} // namespace app
