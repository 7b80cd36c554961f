#include "engine/InputRing.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

using Kind = RecordedEvent::Kind;

RecordedEvent move(long frame) {
    return {static_cast<std::int32_t>(frame), Kind::Move, {static_cast<float>(frame), 0}};
}

// Plays `frames` frames with a move before each frame that `every` divides and a hash every 60.
void play(InputRing& ring, long from, long to, long every) {
    for (long frame = from; frame <= to; ++frame) {
        if (frame % every == 0)
            ring.add(move(frame));
        ring.reachFrame(frame);
        if (frame % hashInterval == 0)
            ring.add(RecordedHash{static_cast<std::int32_t>(frame), static_cast<std::uint64_t>(frame)});
    }
}

TEST(InputRingTest, KeepsFiveMinutesOfInputAndNoMore) {
    InputRing ring;
    constexpr long fiveMinutes = 5 * 60 * 60;
    play(ring, 1, fiveMinutes, 1);
    // Five minutes exactly: nothing has gone, so the whole game can be re-run.
    Recording held = ring.snapshot({}, fiveMinutes);
    EXPECT_EQ(held.header.firstFrame, 1);
    EXPECT_EQ(held.events.size(), static_cast<std::size_t>(fiveMinutes));
    EXPECT_EQ(held.hashes.size(), static_cast<std::size_t>(fiveMinutes / hashInterval));

    play(ring, fiveMinutes + 1, fiveMinutes + 600, 1);
    held = ring.snapshot({}, fiveMinutes + 600);
    EXPECT_EQ(held.header.firstFrame, 601);
    ASSERT_FALSE(held.events.empty());
    EXPECT_EQ(held.events.front().frame, 601);
    EXPECT_EQ(held.events.back().frame, fiveMinutes + 600);
    EXPECT_EQ(held.events.size(), static_cast<std::size_t>(fiveMinutes));
    EXPECT_EQ(held.hashes.front().frame, 660);
    EXPECT_EQ(held.lastFrame, fiveMinutes + 600);
}

TEST(InputRingTest, AGameLongerThanFiveMinutesWithOnlyRecentInputStillRunsFromTheStart) {
    InputRing ring;
    // Ten idle minutes, then a minute of play: no input was dropped, so the file re-runs.
    play(ring, 1, 36000, 100000);
    play(ring, 36001, 39600, 2);
    const Recording held = ring.snapshot({}, 39600);
    EXPECT_EQ(held.header.firstFrame, 1);
    EXPECT_EQ(held.events.size(), 1800u);
}

TEST(InputRingTest, AFullRingDropsTheOldestAndSaysFromWhereItHoldsAll) {
    InputRing ring(3);
    for (long frame = 1; frame <= 3; ++frame) {
        ring.add(move(frame));
        ring.add(move(frame));
    }
    EXPECT_EQ(ring.eventCount(), 3u);
    // Frame 1's two moves went, and one of frame 2's: frame 2's input is no longer whole.
    EXPECT_EQ(ring.firstFrame(), 3);
    const Recording held = ring.snapshot({}, 3);
    EXPECT_EQ(held.header.firstFrame, 3);
    ASSERT_EQ(held.events.size(), 2u);
    EXPECT_EQ(held.events.front().frame, 3);
}

} // namespace
} // namespace engine
