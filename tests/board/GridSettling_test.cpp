#include "flow/OnboardingManager.hpp"
#include "tests/support/BoardFixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using testing_support::BoardFixture;

class Settling : public BoardFixture {
protected:
    void build(const std::string& rows) {
        writeLevel(1, "SIZE 4/5\n" + rows + "SECTIONS 1\n");
        loadBoardScene();
        settle();
    }
    int logCount(std::string_view text) {
        const auto& lines = rt().log().recent();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }
    bool noMoveCheckPending() { return board().isInvoking(GridController::CheckNoMovesCall); }
};

struct FallCase {
    std::string name;
    float timeScale;
    int settleFrames; // frames in place before the block counts as resting
};

void PrintTo(const FallCase& c, std::ostream* os) {
    *os << c.name;
}

class StraightFall : public Settling, public testing::WithParamInterface<FallCase> {};

TEST_P(StraightFall, TakesAFifthOfARealSecondPerCellAndRestsOnGameTime) {
    // Column 0 of the bottom row is open, so the block above falls as soon as it is placed.
    writeLevel(1, "SIZE 4/5\n5 5 5 5 5\n5 5 5 5 5\n5 5 5 5 5\n15 5 5 5 5\nSECTIONS 1\n");
    rt().setTimeScale(GetParam().timeScale);
    loadBoardScene();
    ASSERT_TRUE(stepUntil([&] { return tile(0, 1).block.get() != nullptr; }));
    Block& falling = *blockAt(0, 1);
    ASSERT_TRUE(stepUntil([&] { return falling.tile.get() == &tile(0, 0); }));
    EXPECT_EQ(tile(0, 1).block.get(), nullptr);

    const engine::Vec3 target = tile(0, 0).transform().position();
    int moving = 0;
    while (glm::distance(falling.transform().position(), target) > 1e-4f && moving < 60) {
        step();
        ++moving;
    }
    // 0.2 s of real time at 60 frames a second, whatever the time scale.
    EXPECT_GE(moving, 12);
    EXPECT_LE(moving, 13);
    EXPECT_TRUE(falling.isMoving);
    int resting = 0;
    while (falling.isMoving && resting < 120) {
        step();
        ++resting;
    }
    EXPECT_NEAR(resting, GetParam().settleFrames, 1);
}

INSTANTIATE_TEST_SUITE_P(Clocks, StraightFall,
                         testing::Values(FallCase{"NormalSpeed", 1, 2}, FallCase{"SlowMotion", 0.25f, 11}),
                         [](const auto& info) { return info.param.name; });

TEST_F(Settling, ABlockCloseToItsCellSnapsToIt) {
    build("5 5 5 5 5\n5 5 5 5 5\n5 5 5 5 5\n5 5 5 5 5\n");
    // Row 0 lies at height 0, where a tenth is exact enough to sit on the boundary.
    Block& block = *blockAt(2, 0);
    const engine::Vec3 cell = block.targetPosition;
    block.transform().setPosition(cell + engine::Vec3(0, 0.09f, 0));
    step();
    EXPECT_EQ(block.transform().position(), cell);
    EXPECT_FALSE(block.isMoving);

    block.startPosition = cell + engine::Vec3(0, 0.1f, 0);
    block.transform().setPosition(block.startPosition);
    step();
    EXPECT_TRUE(block.isMoving);
    EXPECT_NE(block.transform().position(), cell);
}

TEST_F(Settling, TheHiddenRowStreamsNewBlocksIntoAnEmptiedColumn) {
    writeLevel(1, "SIZE 4/5\n5 5 5 5 5\nSECTIONS 1\n");
    loadBoardScene();
    ASSERT_TRUE(stepUntil([&] { return tile(0, 4).alreadyPopulated; }));
    int framesWithoutBlock = 0;
    for (int frame = 0; frame < 240; ++frame) {
        step();
        framesWithoutBlock = tile(0, 4).block ? 0 : framesWithoutBlock + 1;
        EXPECT_LE(framesWithoutBlock, 1) << "the hidden cell refills in the next frame";
    }
    EXPECT_EQ(picture().find('.'), std::string::npos) << picture();
    EXPECT_EQ(board().allBlocks.size(), 25u);
}

TEST_F(Settling, TheMostRecentBlockTakesAContestedCell) {
    // (1,2) lies under a blocker: the Fist on its upper left and the Kick on its upper right both
    // name it; the Kick was created later and is visited first.
    build("5 1 6 6 6\n7 15 7 7 7\n4 4 4 4 4\n5 5 5 5 5\n");
    Block* fist = blockAt(0, 3);
    Block* kick = blockAt(2, 3);
    board().CheckForDiagonalMoves();
    ASSERT_TRUE(stepUntil([&] { return tile(1, 2).block.get() != nullptr; }));
    EXPECT_EQ(blockAt(1, 2), kick);
    EXPECT_EQ(blockAt(0, 3), fist);
}

TEST_F(Settling, RightIsTriedFirstAndAClaimedRightCellHoldsTheBlockBack) {
    // The Fist at (2,3), between blockers, has an open cell on each lower diagonal.
    build("1 1 5 1 1\n6 15 6 15 6\n7 7 7 7 7\n4 4 4 4 4\n");
    Block* fist = blockAt(2, 3);
    board().CheckForDiagonalMoves();
    ASSERT_TRUE(stepUntil([&] { return fist->tile.get() != &tile(2, 3); }));
    EXPECT_EQ(fist->tile.get(), &tile(3, 2));
    EXPECT_EQ(tile(1, 2).block.get(), nullptr);

    settle();
    EXPECT_EQ(picture().find('.'), std::string::npos) << picture();
    EXPECT_TRUE(noMoveCheckPending());
}

TEST_F(Settling, ABlockUnderASlidingBlockWaitsForALaterPass) {
    // Column 2 is walled off; the Fists at (0,2) and (0,1) both see an open cell on their lower right.
    build("6 6 1 6 6\n5 1 1 6 6\n5 15 1 6 6\n7 15 1 7 7\n");
    Block* upper = blockAt(0, 2);
    Block* lower = blockAt(0, 1);
    board().CheckForDiagonalMoves();
    ASSERT_TRUE(stepUntil([&] { return upper->tile.get() != &tile(0, 2); }));
    EXPECT_EQ(upper->tile.get(), &tile(1, 1));
    EXPECT_EQ(lower->tile.get(), &tile(0, 1));
    EXPECT_EQ(tile(1, 0).block.get(), nullptr);
    EXPECT_TRUE(board().blocksInvolvedInDiagonalMove.empty()) << "the pass clears its lists";

    settle();
    EXPECT_EQ(picture().find('.'), std::string::npos) << picture();
}

TEST_F(Settling, AGapNoBlockCanReachKeepsTheBoardSettlingUntilTheCellIsMarkedEmpty) {
    build("1 1 1 5 5\n5 15 5 5 5\n5 5 5 5 5\n5 5 5 5 5\n");
    board().playerIsPlaying = true;
    board().CheckForDiagonalMoves();
    stepSeconds(3);
    EXPECT_EQ(tile(1, 2).block.get(), nullptr);
    EXPECT_FALSE(noMoveCheckPending());
    EXPECT_FALSE(board().playerIsPlaying) << "every pass that ends at rest clears the flag";
    EXPECT_EQ(logCount("All down, checking diagonal moves"), 1);

    tile(1, 2).isEmpty = true;
    stepSeconds(0.25f);
    EXPECT_TRUE(noMoveCheckPending());
    EXPECT_FALSE(board().VisibleGridHasEmptyTile());
}

struct IdleCase {
    std::string name;
    bool tutorial;
};

void PrintTo(const IdleCase& c, std::ostream* os) {
    *os << c.name;
}

class FullBoardAfterSettling : public Settling, public testing::WithParamInterface<IdleCase> {};

TEST_P(FullBoardAfterSettling, GoesIdleAndSchedulesTheNoMoveCheckOutsideTheTutorial) {
    rt().prefs().setInt("FinishedOnboarding", 1);
    build("5 5 5 5 5\n6 6 6 6 6\n7 7 7 7 7\n4 4 4 4 4\n");
    auto& tutorial = rt().create("Onboarding").add<OnboardingManager>();
    tutorial.isActive = GetParam().tutorial;
    // The check that the build itself asked for, before the tutorial was here, is not this one.
    board().cancelInvoke(GridController::CheckNoMovesCall);
    board().playerIsPlaying = true;
    board().CheckForDiagonalMoves();
    stepSeconds(0.05f);
    EXPECT_TRUE(board().playerIsPlaying) << "the routine first waits 0.1 s";
    stepSeconds(0.1f);
    EXPECT_EQ(board().playerIsPlaying, GetParam().tutorial);
    EXPECT_EQ(noMoveCheckPending(), !GetParam().tutorial);
}

INSTANTIATE_TEST_SUITE_P(Tutorial, FullBoardAfterSettling,
                         testing::Values(IdleCase{"Outside", false}, IdleCase{"During", true}),
                         [](const auto& info) { return info.param.name; });

} // namespace
