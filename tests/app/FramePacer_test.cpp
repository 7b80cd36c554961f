#include "app/FramePacer.hpp"

#include <gtest/gtest.h>

namespace app {
namespace {

using namespace std::chrono_literals;
using Clock = FramePacer::Clock;

TEST(FramePacerTest, SleepsWhatIsLeftOfEachInterval) {
    FramePacer pacer(16ms);
    const Clock::time_point t0{};
    pacer.restart(t0);
    EXPECT_EQ(pacer.afterFrame(t0 + 5ms), 11ms);  // a quick frame waits for its slot
    EXPECT_EQ(pacer.afterFrame(t0 + 20ms), 12ms); // next slot at 32 ms
    EXPECT_EQ(pacer.afterFrame(t0 + 40ms), 8ms);  // and at 48 ms
}

TEST(FramePacerTest, ALateFrameDoesNotMakeTheNextOnesRush) {
    FramePacer pacer(16ms);
    const Clock::time_point t0{};
    pacer.restart(t0);
    // Slightly late: no sleep, but the beat is kept.
    EXPECT_EQ(pacer.afterFrame(t0 + 18ms), 0ms);
    EXPECT_EQ(pacer.afterFrame(t0 + 20ms), 12ms);
    // A stall of a tenth of a second: the schedule starts again from now.
    EXPECT_EQ(pacer.afterFrame(t0 + 150ms), 0ms);
    EXPECT_EQ(pacer.afterFrame(t0 + 152ms), 14ms);
}

} // namespace
} // namespace app
