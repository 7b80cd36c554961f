/*
 * Checks two audio helpers against tables: resampled, which reads a clip at a given step, and
 * semitonesOf, which turns a pitch factor into whole semitones.
 */
#include "app/audio/Resample.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using Samples = std::vector<std::int16_t>;

TEST(Resample, InterpolatesBetweenSamplesAndJoinsALoopToItsStart) {
    struct Case {
        std::string name;
        Samples in;
        double step;
        bool loops;
        Samples expected;
    };
    // The step is how far the reading place moves for each output sample. At 0.5, three samples
    // are read at 0, 0.5, 1, 1.5 and 2. A loop also reads at 2.5, halfway from the last 20 to the
    // first 0, which gives 10.
    const std::vector<Case> cases{
        {"at its own rate a clip is unchanged", {5, -7, 9}, 1.0, false, {5, -7, 9}},
        {"an octave up takes every other sample", {0, 10, 20, 30, 40}, 2.0, false, {0, 20, 40}},
        {"an octave down adds the midpoints and ends on the last sample",
         {0, 10, 20},
         0.5,
         false,
         {0, 5, 10, 15, 20}},
        {"a loop at double the rate runs its end towards its start",
         {0, 10, 20},
         0.5,
         true,
         {0, 5, 10, 15, 20, 10}},
        {"nothing stays nothing", {}, 0.5, true, {}},
    };
    for (const Case& test : cases)
        EXPECT_EQ(app::resampled(test.in, test.step, test.loops), test.expected) << test.name;
}

TEST(Resample, PitchRoundsToWholeSemitonesWithinTheRange) {
    // A semitone is a twelfth of an octave: 1.02 is about 0.34 of one and rounds to 0, while 8
    // would be 36 and is held to 12. Zero, negative, NaN and infinite factors give 0, so infinity
    // is not held to 12.
    const std::vector<std::pair<float, int>> cases{
        {1.0f, 0},
        {1.02f, 0}, // less than half a semitone
        {static_cast<float>(std::exp2(1.0 / 12.0)), 1},
        {2.0f, 12},
        {0.5f, -12},
        {8.0f, 12},
        {0.0f, 0},
        {-2.0f, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), 0},
    };
    for (const auto& [pitch, semitones] : cases)
        EXPECT_EQ(app::semitonesOf(pitch, 12), semitones) << pitch;
}

} // namespace
