/*
 * Checks how a per-key count of consecutive frames grows, holds and starts again. A table of runs
 * drives one parameterised test with a single key, while a second test follows two keys side by
 * side and watches when each is reported as new. In both, a frame is begun before any key is noted
 * in it.
 */
#include "app/FramesRunning.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Which frames a key is asked for, and the count it should read each time.
struct Case {
    const char* name;
    std::vector<std::uint64_t> askedIn;
    std::vector<int> frames;
};

class FramesRunningCases : public ::testing::TestWithParam<Case> {};

TEST_P(FramesRunningCases, CountsOnlyUnbrokenRuns) {
    const Case& c = GetParam();
    app::FramesRunning<int> running;
    std::uint64_t frame = 0;
    std::vector<int> got;
    for (std::uint64_t asked : c.askedIn) {
        // Frames nobody asks in are begun too, just without a note: for {1, 2, 4, 5} frame 3
        // passes unasked, so the count at 4 is back to 1.
        while (frame < asked)
            running.beginFrame(++frame);
        got.push_back(running.note(7).frames);
    }
    EXPECT_EQ(got, c.frames);
}

INSTANTIATE_TEST_SUITE_P(Runs, FramesRunningCases,
                         testing::Values(Case{"EveryFrame", {1, 2, 3, 4}, {1, 2, 3, 4}},
                                         Case{"TwiceInAFrameCountsOnce", {1, 1, 2, 2}, {1, 1, 2, 2}},
                                         Case{"AMissedFrameStartsAgain", {1, 2, 4, 5}, {1, 2, 1, 2}},
                                         Case{"ALongGapStartsAgain", {1, 2, 3, 40}, {1, 2, 3, 1}}),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

TEST(FramesRunning, AKeyIsNewOnlyWhenNotAskedForInThisFrameOrTheOneBefore) {
    app::FramesRunning<int> running;
    running.beginFrame(1);
    EXPECT_TRUE(running.note(1).isNew);
    EXPECT_FALSE(running.note(1).isNew);
    running.beginFrame(2);
    EXPECT_FALSE(running.note(1).isNew);
    EXPECT_TRUE(running.note(2).isNew) << "keys are counted apart";
    // Frame 3 passes without a note, so key 1, last noted in frame 2, is new again in frame 4.
    running.beginFrame(3);
    running.beginFrame(4);
    EXPECT_TRUE(running.note(1).isNew);
}

} // namespace
