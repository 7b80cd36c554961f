/*
 * Checks when the idle hint appears on the board, which chain it shows and what holds it back.
 * Each test builds a level with a known chain or none, lets game time run, and then reads three
 * outputs that have to agree: the hinted cells, the pulsing cell marks and the hand. The
 * six-second wait is probed from both sides, with 5.9 seconds giving nothing and another 0.2
 * giving the hint. That works because build ends with a tap, which starts the wait at a known
 * moment.
 */
#include "board/BoardHint.hpp"

#include "content/Scenes.hpp"
#include "flow/LevelController.hpp"
#include "tests/support/BoardFixture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using testing_support::BoardFixture;

// No two 8-neighbours share a kind but the two kicks at the right end of the bottom row (cells 3
// and 4): the one chain this board offers.
const std::string oneChainLevel = "SIZE 4/5\n5 4 5 4 5\n7 6 7 6 7\n5 4 5 4 5\n7 6 7 6 6\nSECTIONS 1\n";

class IdleHint : public BoardFixture {
protected:
    void build(const std::string& text) {
        writeLevel(1, text);
        loadBoardScene();
        settle();
        // Loading and settling take time that would count as idle, so the tap comes last and sets
        // the wait back to zero.
        touchOffTheBoard();
    }
    BoardHint& hint() { return *board().object().get<BoardHint>(); }
    std::vector<int> hinted() { return {hint().hintedCells().begin(), hint().hintedCells().end()}; }
    bool handShown() { return hint().hand->activeInHierarchy(); }
    std::vector<int> pulsingCells() {
        std::vector<int> cells;
        // The index of a mark is the cell number, column + row * 5, so the result can be compared
        // directly with hinted().
        for (std::size_t cell = 0; cell < hint().cellMarks.size(); ++cell)
            if (hint().cellMarks[cell]->activeInHierarchy())
                cells.push_back(static_cast<int>(cell));
        return cells;
    }
    // A tap on the runner's half of the screen, far from every cell.
    void touchOffTheBoard() {
        pointer({270, 900}, true);
        step();
        pointer({270, 900}, false);
        step();
    }
};

TEST_F(IdleHint, ShowsTheLongestChainAfterSixSecondsWithoutATouch) {
    build(oneChainLevel);
    stepSeconds(5.9f);
    EXPECT_TRUE(hinted().empty());
    EXPECT_FALSE(handShown());
    EXPECT_TRUE(pulsingCells().empty());

    stepSeconds(0.2f);
    EXPECT_EQ(hinted(), (std::vector<int>{3, 4}));
    EXPECT_EQ(pulsingCells(), (std::vector<int>{3, 4}));
    ASSERT_TRUE(handShown());
    EXPECT_EQ(tile(3, 0).block->type, Block::Kick) << "the board is left as it was";

    // The fingertip rests on the first cell, then draws the chain to the last.
    engine::Transform& hand = hint().hand->transform;
    const float toFirst = glm::distance(hand.position(), tile(3, 0).transform().position());
    // A chain of two cells has one step to draw, so the hold on the first cell plus the time for
    // one cell brings the hand to the last.
    stepSeconds(hint().traceHold + 1 / hint().traceCellsPerSecond);
    const float toLast = glm::distance(hand.position(), tile(4, 0).transform().position());
    EXPECT_LT(toFirst, 0.2f);
    EXPECT_LT(toLast, 0.05f);
}

TEST_F(IdleHint, AnyTouchHidesItAndStartsTheWaitAgain) {
    build(oneChainLevel);
    stepSeconds(6.1f);
    ASSERT_FALSE(hinted().empty());

    pointer({270, 900}, true);
    step();
    EXPECT_TRUE(hinted().empty()) << "hidden on the frame the finger goes down";
    EXPECT_FALSE(handShown());
    EXPECT_TRUE(pulsingCells().empty());
    // Seven seconds is longer than the whole wait, so a count that ran on under the held finger
    // would have shown the hint by now.
    stepSeconds(7);
    EXPECT_TRUE(hinted().empty()) << "a finger held down counts as a touch";

    pointer({270, 900}, false);
    step();
    // The wait is counted from the release: 5.9 seconds after it is still too early, 6.1 is
    // enough.
    stepSeconds(5.9f);
    EXPECT_TRUE(hinted().empty());
    stepSeconds(0.2f);
    EXPECT_FALSE(hinted().empty());
}

TEST_F(IdleHint, TheHandPointsDownFromAboveOnAChainThatReachesTheBottomRow) {
    struct Case {
        const char* name;
        std::string level;
        std::vector<int> chain;
        float turn; // degrees about the view axis
    };
    // In HigherUp the pair of FistDown blocks lies at columns 3 and 4 of the second row from the
    // bottom, which gives cells 5 + 3 = 8 and 5 + 4 = 9.
    const Case cases[] = {
        {"BottomRow", oneChainLevel, {3, 4}, 180},
        {"HigherUp", "SIZE 4/5\n5 4 5 4 5\n7 6 7 6 7\n5 4 5 4 4\n7 6 7 6 7\nSECTIONS 1\n", {8, 9}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites level file 1 and loads the scene anew, so hint() has to be fetched
        // again and not kept from the case before.
        build(c.level);
        stepSeconds(6.1f);
        EXPECT_EQ(hinted(), c.chain);
        EXPECT_NEAR(hint().hand->transform.localEulerAngles().z, c.turn, 0.01f);
    }
}

struct BlockedCase {
    const char* name;
    std::function<void(engine::Runtime&)> block;
};

void PrintTo(const BlockedCase& c, std::ostream* os) {
    *os << c.name;
}

class HintWaits : public IdleHint, public testing::WithParamInterface<BlockedCase> {};

TEST_P(HintWaits, NeverShowsWhileItMayNot) {
    build(oneChainLevel);
    // Halfway through the wait the hint is not yet up, so the blocking state has to prevent it and
    // not merely hide it.
    stepSeconds(3);
    GetParam().block(rt());
    stepSeconds(7);
    EXPECT_TRUE(hinted().empty());
    EXPECT_FALSE(handShown());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HintWaits,
    testing::Values(BlockedCase{"SlowMotion", [](engine::Runtime& rt) { rt.setTimeScale(0.2f); }},
                    BlockedCase{"GameOver",
                                [](engine::Runtime&) { LevelController::_instance->isGameOver = true; }},
                    BlockedCase{"ChainResolving",
                                [](engine::Runtime&) { GridController::Instance->playerIsPlaying = true; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IdleHint, SlowMotionStartsTheWaitAgain) {
    build(oneChainLevel);
    stepSeconds(5);
    rt().setTimeScale(0.5f);
    // One frame in slow motion is enough to reset the count. Had the first five seconds been kept,
    // 5 + 5.9 = 10.9 would be well past the wait.
    step();
    rt().setTimeScale(1);
    stepSeconds(5.9f);
    EXPECT_TRUE(hinted().empty()) << "the idle time before the slow motion does not count";
    stepSeconds(0.2f);
    EXPECT_FALSE(hinted().empty());
}

TEST_F(IdleHint, ABoardWithoutAChainShowsNone) {
    build("SIZE 4/5\n5 4 5 4 5\n7 6 7 6 7\n5 4 5 4 5\n7 6 7 6 7\nSECTIONS 1\n");
    stepSeconds(1.5f);
    // The pending check has to be cancelled, or it could give the board a chain and the hint would
    // rightly appear.
    board().cancelInvoke(GridController::CheckNoMovesCall); // left without a chain
    stepSeconds(7);
    EXPECT_TRUE(hinted().empty());
    EXPECT_FALSE(handShown());
}

TEST_F(IdleHint, NeverShowsDuringTheTutorial) {
    writeLevel(1, oneChainLevel);
    // The preference is set before the scene loads, so the run starts inside the tutorial. This
    // test does not go through build, which would tap the screen.
    rt().prefs().setInt("FinishedOnboarding", 0);
    rt().loadSceneNow(content::runnerScene);
    settle();
    stepSeconds(8);
    EXPECT_TRUE(hinted().empty());
    EXPECT_FALSE(handShown());
}

} // namespace
