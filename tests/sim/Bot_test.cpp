/*
 * Lets the bot play levels in a real game instance and checks the statistics it returns. A test
 * builds the game over a content folder and a temporary preferences file, then hands it to the
 * bot, whose play call returns when the run has ended. Another test steps the game by hand and
 * reads its snapshots through the same kind of views, and the last uses a made-up level that
 * starts without a chain.
 */
#include "sim/Bot.hpp"

#include "sim/Game.hpp"
#include "sim/StateJson.hpp"
#include "tests/support/ContentLayer.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace {

class BotOnLevelOne : public testing::TestWithParam<sim::Strategy> {
protected:
    // As a member of the fixture the folder outlives the game in the test body, which keeps its
    // preferences there.
    testing_support::TempDir dir;
};

TEST_P(BotOnLevelOne, WinsThroughThePointerAndCountsWhatItDid) {
    std::ostringstream err;
    sim::Game game({VREL_TEST_CONTENT_DIR, dir.path() / "prefs.json", 3, {{"FinishedOnboarding", 1}}}, err);

    const sim::RunStats stats = sim::Bot(game, GetParam(), 3, err).play();

    EXPECT_TRUE(stats.won()) << "ended after " << stats.attempts << " attempts, " << stats.gameSeconds
                             << " s";
    EXPECT_GE(stats.attempts, 1);
    EXPECT_GT(stats.chains, 0);
    EXPECT_GE(stats.fights, 1) << "level 1 is guarded by one enemy";
    // The win is also looked up in the game's own state, so the test does not rest on the bot's
    // statistics alone.
    const nlohmann::ordered_json after = sim::stateJson(game);
    EXPECT_TRUE(after["levelController"]["isGameOver"].get<bool>());
    EXPECT_EQ(after["hud"]["winScreen"], true);
    EXPECT_GT(stats.gameSeconds, 1.0);
    EXPECT_EQ(err.str(), "");
}

TEST(BotView, ReadsTheBoardOffARealSnapshot) {
    testing_support::TempDir dir;
    std::ostringstream err;
    sim::Game game({VREL_TEST_CONTENT_DIR, dir.path() / "prefs.json", 1, {{"FinishedOnboarding", 1}}}, err);
    sim::BoardView board;
    // The view is rebuilt after each frame, because a snapshot does not follow the game. The limit
    // of 600 frames keeps a board that never rests from hanging the test.
    for (int frame = 0; frame < 600 && !board.awaitsChain; ++frame) {
        game.frame();
        board = sim::BoardView::fromState(sim::stateJson(game));
    }

    ASSERT_TRUE(board.awaitsChain) << "the built board rests within ten seconds";
    // The size is asserted before the loop indexes the cells. Five rows of five make 25, and cells
    // 20 to 24 are the top row.
    ASSERT_EQ(board.cells.size(), 25u);
    for (int cell = 0; cell < 25; ++cell)
        EXPECT_EQ(board.cells[cell].touchable, cell < 20) << "cell " << cell << ": the top row is hidden";
    EXPECT_FLOAT_EQ(board.detectionDistance, 1.5f);
    EXPECT_FALSE(board.lesson);
    EXPECT_FALSE(sim::ChainFinder(board).longest(sim::KindFilter::any()).empty());
    const sim::FighterView fighter = sim::FighterView::fromState(sim::stateJson(game));
    EXPECT_EQ(fighter.health, 100);
    EXPECT_EQ(fighter.healthMax, 100);
    EXPECT_FALSE(fighter.inFight);
}

TEST(BotRun, ABoardWithoutAChainWaitsForItsReshuffleAndCountsIt) {
    testing_support::TempDir dir;
    const auto content = dir.path() / "content";
    testing_support::linkRealContent(content);
    // No two blocks of a kind touch, not even across a corner.
    testing_support::replaceContentFile(content, "Levels/2.txt",
                                        "SIZE 4/5\n5 6 5 6 5\n7 4 7 4 7\n5 6 5 6 5\n7 4 7 4 7\nSECTIONS 1\n");
    std::ostringstream err;
    // LEVEL and LEVELID are both set to 2, the level whose file was replaced above.
    sim::Game game(
        {content, dir.path() / "prefs.json", 2, {{"LEVEL", 2}, {"LEVELID", 2}, {"FinishedOnboarding", 1}}},
        err);

    const sim::RunStats stats = sim::Bot(game, sim::Strategy::Greedy, 2, err).play();

    // At least one reshuffle must be counted, since the opening board offers no chain; the win
    // then shows that play went on afterwards.
    EXPECT_GE(stats.reshuffles, 1);
    EXPECT_TRUE(stats.won());
}

INSTANTIATE_TEST_SUITE_P(Strategies, BotOnLevelOne, testing::ValuesIn(sim::allStrategies),
                         [](const auto& info) { return std::string(sim::strategyName(info.param)); });

} // namespace
