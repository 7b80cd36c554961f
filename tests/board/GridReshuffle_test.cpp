/*
 * Checks when a board without a drawable chain is reshuffled, what the reshuffle changes and when
 * it must not happen. The tests load a written level, move the clock to just short of or just past
 * the two-second wait, and count log lines to see whether a reshuffle ran. Whether a chain exists
 * is judged on a snapshot that the fixture takes from the cells itself.
 */
#include "board/BoardMoves.hpp"
#include "content/Scenes.hpp"
#include "tests/support/BoardFixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using testing_support::BoardFixture;

// No two 8-neighbours share a kind, so no chain can be drawn.
const std::string noChainLevel = "SIZE 4/5\n5 4 5 4 5\n7 6 7 6 7\n5 4 5 4 5\n7 6 7 6 7\nSECTIONS 1\n";
// Has to match the logged wording: otherwise reshuffles() returns 0 and the tests that expect 0
// pass without checking anything.
const std::string reshuffleLine = "No chain left on the board, reshuffling";

class NoMoveCheck : public BoardFixture {
protected:
    void build(const std::string& text) {
        writeLevel(1, text);
        loadBoardScene();
        settle();
    }
    void tap(int column, int row) {
        pressCell(column, row);
        release();
    }
    // Reads which block each cell is bound to, not where blocks are drawn, so the answer can
    // change while blocks still travel. Cells without a block keep the snapshot's default kind.
    bool chainPossible() {
        BoardSnapshot snapshot;
        snapshot.cols = 5;
        snapshot.rows = 4;
        for (int cell = 0; cell < BoardSnapshot::cellCount; ++cell)
            if (const Block* block = board().allTiles[cell]->block.get())
                snapshot.kinds[cell] = block->type;
        return hasPossibleChain(snapshot);
    }
    // Sorting drops the positions, so two pictures match when they hold the same letters in
    // whatever cells.
    std::string sortedPicture() {
        std::string letters = picture();
        std::sort(letters.begin(), letters.end());
        return letters;
    }
    int reshuffles() {
        const auto& lines = rt().log().recent();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find(reshuffleLine) != std::string::npos;
        }));
    }
};

TEST_F(NoMoveCheck, ReshufflesABoardWithoutChainsVisiblyIntoOneWithAChain) {
    build(noChainLevel);
    const std::string kinds = sortedPicture();
    ASSERT_FALSE(chainPossible());
    tap(0, 0);
    stepSeconds(1.9f);
    EXPECT_EQ(reshuffles(), 0);
    // Forgets the animations of the first 1.9 s, so the count below covers just the 0.2 s in which
    // the wait runs out.
    rt().animations().clearPlayed();
    stepSeconds(0.2f);
    EXPECT_EQ(reshuffles(), 1);

    const auto& played = rt().animations().played();
    EXPECT_GE(std::count(played.begin(), played.end(), "Block: Reshuffle"), 2) << "the moved blocks spin";
    EXPECT_TRUE(std::any_of(board().allBlocks.begin(), board().allBlocks.end(),
                            [](const auto& block) { return block->isMoving; }));
    EXPECT_TRUE(chainPossible()) << "the cells are bound to their new blocks at once";

    settle();
    EXPECT_EQ(sortedPicture(), kinds) << "the same blocks, moved";
    EXPECT_TRUE(chainPossible());
    for (const auto& cell : board().visibleTiles)
        EXPECT_LT(glm::distance(cell->block->transform().position(), cell->transform().position()), 1e-3f);
}

TEST_F(NoMoveCheck, ABoardBuiltWithoutAChainIsReshuffledWithoutWaitingForATap) {
    build(noChainLevel);
    ASSERT_FALSE(chainPossible());
    stepSeconds(1.9f);
    EXPECT_EQ(reshuffles(), 0) << "the built board rests for the usual two seconds first";
    stepSeconds(0.5f);
    EXPECT_EQ(reshuffles(), 1);
    settle();
    EXPECT_TRUE(chainPossible());
}

TEST_F(NoMoveCheck, TheTutorialsBoardIsNeverReshuffled) {
    writeLevel(1, noChainLevel);
    rt().prefs().setInt("FinishedOnboarding", 0);
    rt().loadSceneNow(content::runnerScene);
    settle();
    stepSeconds(4);
    EXPECT_EQ(reshuffles(), 0);
}

TEST_F(NoMoveCheck, LeavesABoardThatOffersAChainAlone) {
    // The 6s at (3,0) and (4,0) are the one possible chain. The picture is compared unsorted, so a
    // moved block would show.
    build("SIZE 4/5\n5 4 5 4 5\n7 6 7 6 7\n5 4 5 4 5\n7 6 7 6 6\nSECTIONS 1\n");
    const std::string before = picture();
    tap(0, 0);
    stepSeconds(2.5f);
    EXPECT_EQ(reshuffles(), 0);
    EXPECT_EQ(picture(), before);
}

TEST_F(NoMoveCheck, BonusBlocksBesideEachOtherAreNoChainAndStayWhereTheyAre) {
    // Bonus blocks of 2 and 4 in the top corner, walled off from the ordinary blocks by open cells
    // under blockers; the rest alternates.
    build("SIZE 4/5\n8 9 1 4 5\n1 1 15 6 7\n15 15 15 4 5\n7 6 7 6 7\nSECTIONS 1\n");
    ASSERT_FALSE(chainPossible()) << picture();
    // Kept as pointers, so the later comparison proves that these very blocks stayed, not just
    // blocks of the same kind.
    Block* two = blockAt(0, 3);
    Block* four = blockAt(1, 3);
    tap(3, 0);
    stepSeconds(2.1f);
    EXPECT_EQ(reshuffles(), 1);
    settle();
    EXPECT_EQ(blockAt(0, 3), two);
    EXPECT_EQ(blockAt(1, 3), four);
    EXPECT_TRUE(chainPossible());
}

TEST_F(NoMoveCheck, EachReleaseStartsTheTwoSecondsAgain) {
    build(noChainLevel);
    tap(0, 0);
    stepSeconds(1);
    tap(0, 0);
    // Now 2.5 s after the first release but 1.5 s after the second.
    stepSeconds(1.5f);
    EXPECT_EQ(reshuffles(), 0) << "the first check was cancelled by the second release";
    stepSeconds(0.6f);
    EXPECT_EQ(reshuffles(), 1);
}

TEST_F(NoMoveCheck, WaitsWhileTheFingerHoldsAChain) {
    build(noChainLevel);
    tap(0, 0);
    stepSeconds(1);
    pressCell(2, 2);
    // The first release's two seconds run out halfway through this hold.
    stepSeconds(1.5f);
    EXPECT_EQ(reshuffles(), 0) << "a finger on the board postpones the check";
    release();
    stepSeconds(2.1f);
    EXPECT_EQ(reshuffles(), 1);
}

} // namespace
