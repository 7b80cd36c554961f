/*
 * Checks that seconds become whole frames at 60 a second, with part frames rounded up: 0.02 s is
 * 1.2 frames and counts as 2.
 */
#include "sim/CommandRunner.hpp"

#include <gtest/gtest.h>

namespace {

TEST(FramesFor, CountsWholeFramesWithoutAddingOneForFloatError) {
    struct Case {
        float seconds;
        long frames;
    };
    for (const Case& c : {Case{0, 0}, Case{1.0f / 60, 1}, Case{0.1f, 6}, Case{0.5f, 30}, Case{1.2f, 72},
                          Case{0.02f, 2}, Case{30, 1800}}) {
        EXPECT_EQ(sim::framesFor(c.seconds), c.frames) << c.seconds << " s";
    }
}

} // namespace
