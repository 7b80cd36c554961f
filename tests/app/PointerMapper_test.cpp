/*
 * Feeds mouse and finger events to a PointerMapper and checks the press, move or release it hands
 * back in game pixels. An empty result means the event is not for the game. A press inside the
 * view takes hold of the pointer, and until its release or a cancel, other fingers and the mouse
 * are ignored. Window points count y downwards from the top while game pixels count it upwards
 * from the bottom, so the expected heights are flipped.
 */
#include "app/PointerMapper.hpp"

#include <gtest/gtest.h>

namespace app {
namespace {

using Kind = PointerChange::Kind;

// A landscape window of 1000x500 points whose drawable is the same size: the view is 281x500 at x 359.
class PointerMapperTest : public ::testing::Test {
protected:
    PointerMapperTest() { mapper.setLayout({1000, 500}, {1000, 500}, fitPortrait({1000, 500})); }
    // Finger positions are given as fractions of the window, so {500, 250} becomes (0.5, 0.5).
    glm::vec2 fingerAt(glm::vec2 windowPoint) const { return windowPoint / glm::vec2(1000, 500); }
    PointerMapper mapper;
};

TEST_F(PointerMapperTest, MouseDragArrivesAsPressMovesAndReleaseInGamePixels) {
    auto press = mapper.mouseButton({400, 100}, true);
    ASSERT_TRUE(press);
    EXPECT_EQ(press->kind, Kind::Press);
    // The view starts at x 359, so 400 - 359 = 41. The height flips: 500 - 100 = 400.
    EXPECT_FLOAT_EQ(press->position.x, 41);
    EXPECT_FLOAT_EQ(press->position.y, 400);
    auto move = mapper.mouseMotion({420, 150});
    ASSERT_TRUE(move);
    EXPECT_EQ(move->kind, Kind::Move);
    // A drag may leave the view; the release still arrives, where it happened.
    auto release = mapper.mouseButton({990, 150}, false);
    ASSERT_TRUE(release);
    EXPECT_EQ(release->kind, Kind::Release);
    // Window x 990 lies 631 pixels from the view's left edge, far past its width of 281. The
    // position is passed on as it is, not held to the edge.
    EXPECT_GT(release->position.x, 281);
    EXPECT_FALSE(mapper.isHeld());
}

TEST_F(PointerMapperTest, PressInTheBarsIsIgnoredAndSoIsItsRelease) {
    // x 50 is left of the view. The press takes no hold, so the release that follows has nothing
    // to end.
    EXPECT_FALSE(mapper.mouseButton({50, 100}, true));
    EXPECT_FALSE(mapper.isHeld());
    EXPECT_FALSE(mapper.mouseButton({50, 100}, false));
}

TEST_F(PointerMapperTest, OnlyTheFirstFingerDrivesThePointer) {
    ASSERT_TRUE(mapper.fingerDown(7, fingerAt({500, 250})));
    EXPECT_FALSE(mapper.fingerDown(8, fingerAt({520, 260}))); // second finger
    EXPECT_FALSE(mapper.fingerMotion(8, fingerAt({530, 270})));
    EXPECT_FALSE(mapper.mouseButton({500, 250}, true)); // mouse while a finger is down
    auto moved = mapper.fingerMotion(7, fingerAt({510, 250}));
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->kind, Kind::Move);
    // Lifting a finger that does not hold the pointer must not end the drag of the one that does.
    EXPECT_FALSE(mapper.fingerUp(8, fingerAt({530, 270})));
    auto lifted = mapper.fingerUp(7, fingerAt({510, 250}));
    ASSERT_TRUE(lifted);
    EXPECT_EQ(lifted->kind, Kind::Release);
    // Now another finger may take over.
    EXPECT_TRUE(mapper.fingerDown(8, fingerAt({500, 250})));
}

TEST_F(PointerMapperTest, FingerAndMouseLandOnTheSameGamePixel) {
    auto byMouse = mapper.mouseButton({600, 300}, true);
    // Without this release the mouse would still hold the pointer and the finger's press would be
    // ignored.
    mapper.mouseButton({600, 300}, false);
    auto byFinger = mapper.fingerDown(1, fingerAt({600, 300}));
    ASSERT_TRUE(byMouse && byFinger);
    // The finger's position goes through a division by the window size and back, so a small
    // rounding difference is allowed.
    EXPECT_NEAR(byMouse->position.x, byFinger->position.x, 1e-3f);
    EXPECT_NEAR(byMouse->position.y, byFinger->position.y, 1e-3f);
}

TEST_F(PointerMapperTest, CancelReleasesAHeldPointerWhereItLastWas) {
    EXPECT_FALSE(mapper.cancel());
    mapper.mouseButton({500, 100}, true);
    mapper.mouseMotion({510, 120});
    auto cancelled = mapper.cancel();
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(cancelled->kind, Kind::Release);
    // The last motion was at window y 120, and 500 - 120 = 380. A height of 400 would mean the
    // place of the press was used instead.
    EXPECT_FLOAT_EQ(cancelled->position.y, 380);
    EXPECT_FALSE(mapper.isHeld());
    EXPECT_FALSE(mapper.mouseButton({510, 120}, false)); // the real release later changes nothing
}

TEST_F(PointerMapperTest, EachReportGoesTheWayOfItsSource) {
    using Source = PointerReport::Source;
    // The rows run in order on one mapper, so each depends on the hold left by those before it.
    // The first row shows that a mouse move arrives even with no button down. Finger 4 gives
    // nothing because finger 3 holds the pointer at that time.
    const struct {
        Source source;
        glm::vec2 windowPoint;
        std::int64_t finger; // 0: the mouse
        std::optional<Kind> kind;
    } drags[] = {
        {Source::MouseMotion, {400, 100}, 0, Kind::Move},  {Source::MouseDown, {410, 100}, 0, Kind::Press},
        {Source::MouseMotion, {420, 150}, 0, Kind::Move},  {Source::MouseUp, {430, 150}, 0, Kind::Release},
        {Source::FingerDown, {440, 100}, 3, Kind::Press},  {Source::FingerMotion, {450, 150}, 4, {}},
        {Source::FingerMotion, {460, 150}, 3, Kind::Move}, {Source::FingerUp, {470, 150}, 3, Kind::Release},
    };
    for (const auto& d : drags) {
        // Finger rows are turned into fractions and mouse rows stay in window points, yet both
        // must land on the same game x: 440 gives 81 either way.
        const glm::vec2 at = d.finger ? fingerAt(d.windowPoint) : d.windowPoint;
        const auto change = mapper.take({d.source, at, d.finger});
        ASSERT_EQ(change.has_value(), d.kind.has_value()) << d.windowPoint.x;
        if (change) {
            EXPECT_EQ(change->kind, *d.kind) << d.windowPoint.x;
            EXPECT_NEAR(change->position.x, d.windowPoint.x - 359, 1e-3f) << d.windowPoint.x;
        }
    }
}

} // namespace
} // namespace app
