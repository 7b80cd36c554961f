/*
 * Collects CPU times per frame after the warm-up and condenses them into a report. afterFrame sets
 * the starting marks, count adds samples from then on, and report reads them without changing
 * anything, so it can be called while measuring goes on.
 */
#include "app/BenchMeter.hpp"

#include "app/ProcessStats.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace app {

using Clock = std::chrono::steady_clock;

namespace {

// The smallest sample that at least `share` of the samples do not exceed; `sorted` is not empty.
double nearestRank(const std::vector<double>& sorted, double share) {
    // For 150 samples and a share of 0.99 this is 148.5 rounded up, rank 149, which is index 148.
    const auto rank = static_cast<std::size_t>(std::ceil(share * static_cast<double>(sorted.size())));
    // The lower bound keeps a share of 0 from reaching index -1.
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

} // namespace

void BenchMeter::afterFrame(long frameCount) {
    // Later calls return here too, so the starting marks are set once.
    if (measuring_ || frameCount < warmupFrames)
        return;
    measuring_ = true;
    cpuStart_ = processCpuSeconds();
    wallStart_ = Clock::now();
}

void BenchMeter::count(double logicSeconds, double drawSeconds, double playerSeconds) {
    if (!measuring_)
        return;
    // Logic times are kept one by one for the percentiles, and their number is the frame count;
    // the other two need only sums.
    logic_.push_back(logicSeconds);
    drawSeconds_ += drawSeconds;
    playerSeconds_ += playerSeconds;
}

BenchReport BenchMeter::report() const {
    BenchReport report;
    // Before measuring there are no starting marks to subtract, so both times stay zero.
    if (measuring_) {
        report.wallSeconds = std::chrono::duration<double>(Clock::now() - wallStart_).count();
        report.cpuSeconds = processCpuSeconds() - cpuStart_;
    }
    report.frames = static_cast<long>(logic_.size());
    report.drawSeconds = drawSeconds_;
    report.playerSeconds = playerSeconds_;
    report.firstFrameSeconds = firstFrameSeconds_;
    if (!logic_.empty()) {
        std::vector<double> sorted = logic_;
        std::sort(sorted.begin(), sorted.end());
        report.logic.mean =
            std::accumulate(sorted.begin(), sorted.end(), 0.0) / static_cast<double>(sorted.size());
        report.logic.p50 = nearestRank(sorted, 0.50);
        report.logic.p99 = nearestRank(sorted, 0.99);
        report.logic.max = sorted.back();
    }
    return report;
}

double coreShareWhile(const std::function<void()>& work) {
    const double cpuStart = processCpuSeconds();
    const auto wallStart = Clock::now();
    work();
    // CPU time adds up over threads: two threads busy throughout give 2, not 1.
    return (processCpuSeconds() - cpuStart) / std::chrono::duration<double>(Clock::now() - wallStart).count();
}

} // namespace app
