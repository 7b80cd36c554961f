#include "app/BenchMeter.hpp"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(BenchMeterTest, OnlySteadyPlayIsMeasured) {
    BenchMeter meter;
    meter.noteFirstFrame(0.2);
    long frame = 0;
    const auto play = [&](long frames, double seconds, double drawing) {
        for (long i = 0; i < frames; ++i) {
            meter.count(seconds, drawing);
            meter.afterFrame(++frame);
        }
    };

    // The warm-up counts for nothing.
    play(BenchMeter::warmupFrames - 1, 0.5, 0.25);
    EXPECT_FALSE(meter.hasMeasured(0));
    play(1, 0.5, 0.25);
    EXPECT_TRUE(meter.hasMeasured(0));
    EXPECT_FALSE(meter.hasMeasured(1));

    play(2, 0.004, 0.003);
    play(1, 0.010, 0.002);
    EXPECT_TRUE(meter.hasMeasured(3));
    EXPECT_FALSE(meter.hasMeasured(4));
    const BenchReport report = meter.report();
    EXPECT_EQ(report.frames, 3);
    EXPECT_DOUBLE_EQ(report.drawSeconds, 0.008);
    EXPECT_NEAR(report.logicSeconds, 0.010, 1e-12);
    EXPECT_NEAR(report.logicWorst, 0.008, 1e-12);
    EXPECT_DOUBLE_EQ(report.firstFrameSeconds, 0.2);
    EXPECT_GE(report.wallSeconds, 0);
}

TEST(BenchMeterTest, MeasuringStartsWithTheFirstFrameAfterTheWarmUp) {
    BenchMeter meter;
    meter.afterFrame(BenchMeter::warmupFrames - 1);
    EXPECT_FALSE(meter.hasMeasured(0));
    meter.afterFrame(BenchMeter::warmupFrames);
    EXPECT_TRUE(meter.hasMeasured(0));
}

} // namespace
} // namespace app
