/*
 * Feeds BenchMeter made-up frame times and checks what its report says of them. For each frame
 * count() hands over the times and afterFrame() the frame's number, which is what ends the
 * warm-up; the ratio is checked on a report filled by hand.
 */
#include "app/BenchMeter.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace app {
namespace {

TEST(BenchMeterTest, OnlySteadyPlayIsMeasured) {
    BenchMeter meter;
    meter.noteFirstFrame(0.2);
    long frame = 0;
    // The frame number runs on across calls, as it does in one continuous game.
    const auto play = [&](long frames, double logic, double drawing, double player = 0) {
        for (long i = 0; i < frames; ++i) {
            meter.count(logic, drawing, player);
            meter.afterFrame(++frame);
        }
    };

    // The warm-up counts for nothing.
    play(BenchMeter::warmupFrames - 1, 0.5, 0.25, 0.125);
    EXPECT_FALSE(meter.hasMeasured(0));
    // The last warm-up frame is counted before afterFrame opens the measuring, so its times are
    // left out too.
    play(1, 0.5, 0.25);
    EXPECT_TRUE(meter.hasMeasured(0));
    EXPECT_FALSE(meter.hasMeasured(1));

    play(2, 0.001, 0.003, 0.0005);
    play(1, 0.008, 0.002);
    EXPECT_TRUE(meter.hasMeasured(3));
    EXPECT_FALSE(meter.hasMeasured(4));
    // Three frames remain: drawing 2 * 0.003 + 0.002 = 0.008, player 2 * 0.0005 = 0.001, logic (2
    // * 0.001 + 0.008) / 3.
    const BenchReport report = meter.report();
    EXPECT_EQ(report.frames, 3);
    EXPECT_DOUBLE_EQ(report.drawSeconds, 0.008);
    EXPECT_DOUBLE_EQ(report.playerSeconds, 0.001);
    EXPECT_NEAR(report.logic.mean, 0.010 / 3, 1e-12);
    EXPECT_DOUBLE_EQ(report.logic.max, 0.008);
    EXPECT_DOUBLE_EQ(report.firstFrameSeconds, 0.2);
    EXPECT_GE(report.wallSeconds, 0);
}

TEST(BenchMeterTest, MeasuringStartsWithTheFirstFrameAfterTheWarmUp) {
    BenchMeter meter;
    // One call with a high number is enough: the number passed decides, not how many calls were
    // made.
    meter.afterFrame(BenchMeter::warmupFrames - 1);
    EXPECT_FALSE(meter.hasMeasured(0));
    meter.afterFrame(BenchMeter::warmupFrames);
    EXPECT_TRUE(meter.hasMeasured(0));
}

// The spread of logic is told by nearest rank: the smallest frame that the share of frames does
// not exceed, whatever order the frames came in.
TEST(BenchMeterTest, LogicIsToldByItsMedianItsHundredthWorstAndItsWorst) {
    // Among 100 frames p99 is the 99th smallest: a single hitch is the 100th and shows only in
    // max, while of two hitches the smaller becomes p99. Of two frames p50 is the first, 0.1, with
    // no averaging.
    struct Case {
        const char* name;
        std::vector<double> ms;
        double p50, p99, max;
    } cases[] = {
        {"one frame", {0.5}, 0.5, 0.5, 0.5},
        {"two frames", {0.9, 0.1}, 0.1, 0.9, 0.9},
        {"a hitch among a hundred",
         [] {
             std::vector<double> v(100, 0.07);
             v[37] = 3.0;
             return v;
         }(),
         0.07, 0.07, 3.0},
        {"two hitches among a hundred",
         [] {
             std::vector<double> v(100, 0.07);
             v[10] = 2.0;
             v[90] = 1.0;
             return v;
         }(),
         0.07, 1.0, 2.0},
        {"falling", {5, 4, 3, 2, 1}, 3, 5, 5},
    };
    for (const Case& c : cases) {
        BenchMeter meter;
        meter.afterFrame(BenchMeter::warmupFrames);
        for (double ms : c.ms)
            meter.count(ms * 1e-3, 0);
        const BenchReport report = meter.report();
        EXPECT_DOUBLE_EQ(report.logic.p50 * 1e3, c.p50) << c.name;
        EXPECT_DOUBLE_EQ(report.logic.p99 * 1e3, c.p99) << c.name;
        EXPECT_DOUBLE_EQ(report.logic.max * 1e3, c.max) << c.name;
    }
}

// The game costs 1.2 / 100 = 0.012 s a frame and the bare scene 0.4 / 50 = 0.008 s, hence 1.5.
// Without a reference, or with one of 0 frames, there is nothing to divide by and the ratio is
// empty.
TEST(BenchMeterTest, TheRatioIsTheGamesCpuPerFrameOverTheBareScenes) {
    BenchReport report;
    report.frames = 100;
    report.cpuSeconds = 1.2;
    EXPECT_FALSE(report.ratio()) << "no bare scene measured";
    report.reference = ReferenceCost{50, 0.4, "opengl"};
    ASSERT_TRUE(report.ratio());
    EXPECT_DOUBLE_EQ(*report.ratio(), 1.5);
    report.reference->frames = 0;
    EXPECT_FALSE(report.ratio()) << "a bare scene of no frames";
}

} // namespace
} // namespace app
