/*
 * Feeds frame times in seconds to StepAccumulator::take and checks how many fixed steps each call
 * says to run. Time left over is carried between calls, so a table case gives a sequence of deltas
 * with the counts expected in turn. At most five steps come from one call, and whole steps beyond
 * that are dropped.
 */
#include "app/StepAccumulator.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace app {
namespace {

constexpr double tick = StepAccumulator::step;

TEST(StepAccumulatorTest, RealTimeBecomesWholeStepsWithAtMostFiveCaughtUp) {
    const struct {
        const char* what;
        std::vector<double> deltas;
        std::vector<int> steps;
    } cases[] = {
        {"one display frame at 60 Hz", {tick}, {1}},
        {"a frame at 120 Hz steps every other frame", {tick / 2, tick / 2, tick / 2, tick / 2}, {0, 1, 0, 1}},
        {"a frame at 30 Hz runs two steps", {2 * tick, 2 * tick}, {2, 2}},
        {"60 Hz frames a little short or long do not stutter",
         {tick - 0.0002, tick + 0.0002, tick - 0.0003, tick + 0.0003},
         {1, 1, 1, 1}},
        {"the rest of a step waits for the next frame", {1.5 * tick, 1.5 * tick}, {1, 2}},
        {"five steps behind are all caught up", {5 * tick}, {5}},
        {"a stall of a second runs five steps and lets the rest go", {1.0, tick}, {5, 1}},
        {"five steps and a part keep the part", {5.9 * tick, 0.5 * tick}, {5, 1}},
        {"six steps behind run five and drop the sixth", {6 * tick, 0.5 * tick}, {5, 0}},
        {"no time, or time going backwards, runs nothing", {0, -1.0, tick}, {0, 0, 1}},
    };
    for (const auto& c : cases) {
        // Each case starts with nothing held back. For 5.9 steps then 0.5, the first call runs
        // five and keeps 0.9, and the second reaches 1.4 and runs one.
        StepAccumulator steps;
        std::vector<int> got;
        for (const double delta : c.deltas)
            got.push_back(steps.take(delta));
        EXPECT_EQ(got, c.steps) << c.what;
    }
}

TEST(StepAccumulatorTest, AnHourAtAnUnevenRateKeepsToRealTime) {
    StepAccumulator steps;
    long total = 0;
    const double deltas[] = {0.013, 0.021, 0.0166, 0.0171, 0.009};
    double seconds = 0;
    for (int i = 0; seconds < 3600; ++i) {
        const double delta = deltas[i % 5];
        seconds += delta;
        total += steps.take(delta);
    }
    // One step of tolerance over a whole hour leaves no room for lost remainders to build up.
    EXPECT_NEAR(static_cast<double>(total), seconds * 60, 1.0);
}

TEST(StepAccumulatorTest, AResetForgetsTheTimeHeldBack) {
    StepAccumulator steps;
    EXPECT_EQ(steps.take(0.9 * tick), 0);
    steps.reset();
    // Without the reset the two 0.9 parts would add up to 1.8 and run a step.
    EXPECT_EQ(steps.take(0.9 * tick), 0);
}

} // namespace
} // namespace app
