/*
 * Tests the chain search on small boards drawn as text, without running a game. A drawing becomes
 * a JSON snapshot in stateOf, BoardView::fromState reads that, and ChainFinder searches the view,
 * so reading and searching are tested together. Chains are lists of flat cell numbers in the order
 * they are dragged, and comparing them compares that order too. One table covers the longest chain
 * and another when a board is ready for one; the remaining tests deal with lessons, the first
 * chain seen and random chains.
 */
#include "sim/ChainFinder.hpp"

#include "engine/Random.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using json = nlohmann::ordered_json;
using sim::Chain;
using sim::KindFilter;

// A snapshot as `state` prints it, drawn as rows from the top: F Fist, D FistDown, H Heart, K Kick,
// B bonus, # a blocker, c a cover, . an open cell waiting for a block. The hidden row above is
// full of Fists, which no chain may touch.
json stateOf(const std::vector<std::string>& rowsFromTop, float detectionDistance = 1.5f) {
    // Letters missing from this table (the blocker, the cover and the open cell) get a null type
    // and are told apart by the flags set below.
    static const std::map<char, const char*> kinds{
        {'F', "Fist"}, {'D', "FistDown"}, {'H', "Heart"}, {'K', "Kick"}, {'B', "Bonus"}};
    // Starting from 25 nulls lets the loop fill cells by index, although it meets the top row
    // first and cell 0 is at the bottom. Cells that a drawing leaves out stay null.
    json board = json::array();
    for (int i = 0; i < 25; ++i)
        board.push_back(nullptr);
    const int rows = static_cast<int>(rowsFromTop.size());
    for (int r = 0; r < rows; ++r) {
        std::istringstream words(rowsFromTop[r]);
        std::string word;
        // A row ends after five words or when its text runs out, so a short row is allowed.
        for (int column = 0; column < 5 && words >> word; ++column) {
            const char code = word[0];
            const auto kind = kinds.find(code);
            // Turns the drawing upside down: with four rows, the third letter of the top row lands
            // in cell 2 + (4 - 1 - 0) * 5 = 17, and that of the bottom row in cell 2.
            board[column + (rows - 1 - r) * 5] = {
                {"type", kind == kinds.end() ? json(nullptr) : json(kind->second)},
                {"bonusValue", code == 'B' ? 2 : 0},
                {"isLocked", code == '#'},
                {"isBreakable", code == 'c'},
                {"blockHealth", code == 'c' ? 2 : 0},
                {"isMoving", false},
                {"autoGenerating", false}};
        }
    }
    // The hidden row takes cells 20 to 24, so a drawing may have at most four rows; a fifth would
    // be overwritten here.
    for (int column = 0; column < 5; ++column)
        board[column + 20] = {{"type", "Fist"},        {"bonusValue", 0},  {"isLocked", false},
                              {"isBreakable", false},  {"blockHealth", 0}, {"isMoving", false},
                              {"autoGenerating", true}};
    // These values describe a level in progress with a resting board and no lesson. Tests that
    // need another situation overwrite single fields of the result.
    return {{"levelController", {{"isGameOver", false}}},
            {"board", board},
            {"playerIsPlaying", false},
            {"detectionDistance", detectionDistance},
            {"tutorial", {{"isActive", false}}}};
}

// One drawn board with the chain that longest must find on it. An empty expected chain means that
// the board offers none under the given filter.
struct LongestCase {
    std::string name;
    std::vector<std::string> rows;
    KindFilter filter;
    Chain expected;
    // With cells one apart, 1.5 reaches a diagonal neighbour at about 1.41 but not the next cell
    // but one at 2. The case that sets 2.1 does reach it and joins cells 0 and 2.
    float detectionDistance = 1.5f;
};

// GoogleTest finds this function by its name and argument types and uses it to describe a
// parameter; otherwise it would fall back on printing raw bytes.
void PrintTo(const LongestCase& c, std::ostream* os) {
    *os << c.name;
}

class LongestChain : public testing::TestWithParam<LongestCase> {};

TEST_P(LongestChain, FollowsTheBoardsRules) {
    const LongestCase& c = GetParam();
    const sim::BoardView board = sim::BoardView::fromState(stateOf(c.rows, c.detectionDistance));
    const sim::ChainFinder finder(board);

    const Chain found = finder.longest(c.filter);

    // Direction and ties count. The diagonal could be dragged from either end, but the expected
    // chain starts at cell 0. In F B D the pairs {0, 1} and {1, 2} are equally long, and the first
    // is expected.
    EXPECT_EQ(found, c.expected);
    // Ties the two methods together: a chain that was found must pass isLegal, and the empty chain
    // must not.
    EXPECT_EQ(finder.isLegal(found), !c.expected.empty());
}

// Flat cells, rows from the bottom: row 0 is cells 0-4, row 3 is cells 15-19.
INSTANTIATE_TEST_SUITE_P(Boards, LongestChain,
                         testing::Values(LongestCase{"DiagonalsJoin",
                                                     {". . . H .", ". . H . .", ". H . . .", "H . . . ."},
                                                     KindFilter::any(),
                                                     {0, 6, 12, 18}},
                                         LongestCase{"BonusJoinsAnyKind",
                                                     {". . . . .", ". . . . .", ". . . . .", "F B F . ."},
                                                     KindFilter::any(),
                                                     {0, 1, 2}},
                                         LongestCase{"BonusDoesNotJoinTwoKinds",
                                                     {". . . . .", ". . . . .", ". . . . .", "F B D . ."},
                                                     KindFilter::any(),
                                                     {0, 1}},
                                         LongestCase{"BonusBlocksAloneAreNoChain",
                                                     {". . . . .", ". . . . .", ". . . . .", "B B . . ."},
                                                     KindFilter::any(),
                                                     {}},
                                         LongestCase{"BlockersAndCoversSeparate",
                                                     {". . . . .", ". . . . .", "# c # c #", "F # F c F"},
                                                     KindFilter::any(),
                                                     {}},
                                         LongestCase{"TheHiddenRowIsOutOfReach",
                                                     {"F . . . .", ". . . . .", ". . . . .", ". . . . ."},
                                                     KindFilter::any(),
                                                     {}},
                                         LongestCase{"NoTwoAlike",
                                                     {"F K F K F", "H D H D H", "F K F K F", "H D H D H"},
                                                     KindFilter::any(),
                                                     {}},
                                         LongestCase{"AWiderReachSkipsACell",
                                                     {". . . . .", ". . . . .", ". . . . .", "F . F . ."},
                                                     KindFilter::any(),
                                                     {0, 2},
                                                     2.1f},
                                         LongestCase{"TheFilterPassesOverLongerHearts",
                                                     {"H H H . .", ". . . . .", ". . . . .", "F F . . ."},
                                                     KindFilter::attacks(),
                                                     {0, 1}}),
                         [](const auto& info) { return info.param.name; });

TEST(ChainFinder, DuringTheTutorialOnlyTheLessonsChainCounts) {
    // The top row is five Fists, so without a lesson cells 15 to 19 would make a chain longer than
    // the one the lesson allows.
    json state = stateOf({"F F F F F", "K D K D K", "D K D K D", "K D K D K"});
    // The lesson fixes the first cell, the last cell and the length: from 16 to 18 in three blocks
    // leaves 16, 17, 18.
    state["tutorial"] = {
        {"isActive", true}, {"allowedToSelectTile", 16}, {"allowedToDeselectTile", 18}, {"allowedCount", 3}};
    state["playerIsPlaying"] = true; // the lesson keeps the board busy on purpose
    const sim::BoardView board = sim::BoardView::fromState(state);
    const sim::ChainFinder finder(board);

    // Outside a lesson the same playerIsPlaying flag means that no chain is awaited, as a case of
    // AwaitsChain checks.
    EXPECT_TRUE(board.awaitsChain);
    EXPECT_EQ(finder.longest(KindFilter::any()), (Chain{16, 17, 18}));
    EXPECT_EQ(finder.firstSeen(3), (Chain{16, 17, 18}));
    // This chain passes through the lesson's cells, but it starts at 15, ends at 19 and has five
    // blocks instead of three.
    EXPECT_FALSE(finder.isLegal({15, 16, 17, 18, 19}));
    EXPECT_FALSE(finder.isLegal({17, 16, 18})) << "starts off the allowed cell";
}

TEST(ChainFinder, TheFirstChainSeenIsTheTopOneDraggedOnWhileANeighbourFits) {
    const sim::BoardView board =
        sim::BoardView::fromState(stateOf({"K D H H H", "D K D H D", "F F F F F", "D K D K D"}));
    const sim::ChainFinder finder(board);

    // From 19 the drag goes diagonally down to 13, the one heart left in reach, and ends there
    // because no unused heart touches 13. The five Fists of the row below are longer, but only
    // longest looks for that.
    EXPECT_EQ(finder.firstSeen(3), (Chain{17, 18, 19, 13})) << "the hearts of the top row, then on down";
    EXPECT_EQ(finder.longest(KindFilter::any()), (Chain{5, 6, 7, 8, 9}));
}

TEST(ChainFinder, RandomChainsAreAlwaysLegal) {
    const sim::BoardView board =
        sim::BoardView::fromState(stateOf({"K K H B H", "D K D H D", "F B F F K", "D K D K D"}));
    const sim::ChainFinder finder(board);
    // The fixed seed gives the same draws on each run of the test, so a failing draw number can be
    // reproduced.
    engine::Random random(11);
    int longer = 0;
    for (int i = 0; i < 200; ++i) {
        const Chain chain = finder.random(random);
        // This also rules out an empty result, since isLegal refuses the empty chain.
        ASSERT_TRUE(finder.isLegal(chain)) << "draw " << i;
        longer += chain.size() > 2 ? 1 : 0;
    }
    EXPECT_GT(longer, 0) << "walks go on past two blocks";
    // No two neighbours match on this board, diagonals included, so random has to give an empty
    // chain instead of searching on.
    const sim::BoardView none =
        sim::BoardView::fromState(stateOf({"F K F K F", "H D H D H", "F K F K F", "H D H D H"}));
    EXPECT_TRUE(sim::ChainFinder(none).random(random).empty());
}

// A named change to a resting board, and whether the board still awaits a chain after it.
struct RestCase {
    std::string name;
    std::function<void(json&)> change;
    bool awaits;
};

void PrintTo(const RestCase& c, std::ostream* os) {
    *os << c.name;
}

class AwaitsChain : public testing::TestWithParam<RestCase> {};

TEST_P(AwaitsChain, OnlyWhenTheBoardRestsAndTheLevelGoesOn) {
    // No two alike touch here, yet the unchanged board awaits a chain: the flag is about rest, not
    // about whether a chain exists. The cover and the blocker have a null type, but they do not
    // count as cells waiting for a block.
    json state = stateOf({"F K F K F", "H D H D H", "F K c K #", "H D H D H"});
    GetParam().change(state);
    EXPECT_EQ(sim::BoardView::fromState(state).awaitsChain, GetParam().awaits);
}

// Apart from AtRest, each case changes one field, so a failure points to one condition. Index 3 is
// the fourth block of the bottom row. NoBoardYet also requires that a null board can be read
// without an exception.
INSTANTIATE_TEST_SUITE_P(
    States, AwaitsChain,
    testing::Values(
        RestCase{"AtRest", [](json&) {}, true},
        RestCase{"ABlockFalls", [](json& s) { s["board"][3]["isMoving"] = true; }, false},
        RestCase{"ACellWaitsForItsBlock", [](json& s) { s["board"][3]["type"] = nullptr; }, false},
        RestCase{"TheReleaseIsBeingAnswered", [](json& s) { s["playerIsPlaying"] = true; }, false},
        RestCase{"TheLevelIsOver", [](json& s) { s["levelController"]["isGameOver"] = true; }, false},
        RestCase{"NoBoardYet", [](json& s) { s["board"] = nullptr; }, false}),
    [](const auto& info) { return info.param.name; });

} // namespace
