/*
 * Tests the chain search and the reshuffle on plain board snapshots, without a scene or an engine
 * runtime. A small letter picture is turned into a snapshot, which then goes to hasPossibleChain,
 * longestChain or planReshuffle. The first two are checked against each other, since a chain of
 * two or more must exist exactly when a chain is possible. The reshuffle's plan is applied to a
 * copy of the board, and hasPossibleChain then judges the result, so an error in that function
 * would also distort the reshuffle tests. Cells are numbered column + row * 5 with row 0 at the
 * bottom.
 */
#include "board/Block.hpp"
#include "board/BoardMoves.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Rows top first, five letters each, separated by "/": F D H K ordinary kinds, B bonus (never
// moved), f d h k ordinary blocks the reshuffle may not move, "." no usable block.
BoardSnapshot snapshot(const std::string& rows, int cols = 5, int height = 4) {
    BoardSnapshot board;
    board.cols = cols;
    board.rows = height;
    // The picture is read at full size whatever cols and height say, so a test can place blocks
    // beyond the stated size and check that they are ignored.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 5; ++column) {
            // Each row takes six characters, five letters and a slash, and the top row comes
            // first. Cell 4, at column 4 of row 0, is therefore read from character 3 * 6 + 4 =
            // 22. A picture that is too short makes at() throw.
            const char letter = rows.at(static_cast<std::size_t>((3 - row) * 6 + column));
            const int cell = column + row * 5;
            switch (std::toupper(letter)) {
            case 'F':
                board.kinds[cell] = Block::Fist;
                break;
            case 'D':
                board.kinds[cell] = Block::FistDown;
                break;
            case 'H':
                board.kinds[cell] = Block::Heart;
                break;
            case 'K':
                board.kinds[cell] = Block::Kick;
                break;
            case 'B':
                board.kinds[cell] = Block::Bonus;
                break;
            default:
                // Leaves the cell at the snapshot's defaults for both the kind and the movable
                // flag.
                continue;
            }
            // Case decides whether a block may move, while the kind was read without regard to
            // case. A bonus block stays fixed even in upper case.
            board.movable[cell] = std::isupper(letter) && letter != 'B';
        }
    return board;
}

// No two 8-neighbours share a kind.
const std::string noChain = "FDFDF/HKHKH/FDFDF/HKHKH";

struct PatternCase {
    std::string name;
    std::string rows;
    int cols;
    bool chain;
};

void PrintTo(const PatternCase& c, std::ostream* os) {
    *os << c.name;
}

class PossibleChain : public testing::TestWithParam<PatternCase> {};

TEST_P(PossibleChain, NeedsTwoNeighboursThatCanLink) {
    EXPECT_EQ(hasPossibleChain(snapshot(GetParam().rows, GetParam().cols)), GetParam().chain);
    // A single block is no chain, so the length is compared with 2 and not with 1.
    EXPECT_EQ(longestChain(snapshot(GetParam().rows, GetParam().cols)).length >= 2, GetParam().chain)
        << "the longest chain exists exactly when a chain is possible";
}

// In PairBeyondTheSizeLine the two kicks are in columns 3 and 4 of the bottom row. With cols at 4
// the last valid column is 3, so the pair does not count. TwoBonusBlocksOnly has two touching
// bonus blocks, which need an ordinary block beside them to make a chain.
INSTANTIATE_TEST_SUITE_P(
    Patterns, PossibleChain,
    testing::Values(PatternCase{"AlternatingKinds", noChain, 5, false},
                    PatternCase{"SameKindSideBySide", "FDFDF/HKHKH/FDFDF/HKHKK", 5, true},
                    PatternCase{"SameKindAboveEachOther", "FDFDF/HKHKH/FDFDF/FKHKH", 5, true},
                    PatternCase{"SameKindOnADiagonal", "FDFDF/HKHKH/FDFDF/HFHKH", 5, true},
                    PatternCase{"SameKindTwoCellsApart", "F.F.F/...../...../.....", 5, false},
                    PatternCase{"BonusBesideAnOrdinaryBlock", "FDFDF/HKHKH/FDFDF/HKBKH", 5, true},
                    PatternCase{"TwoBonusBlocksOnly", "B.F.F/B..../...../.....", 5, false},
                    PatternCase{"GapBetweenTheSameKind", "F.F.F/HKHKH/FDFDF/HKHKH", 5, false},
                    PatternCase{"PairBeyondTheSizeLine", "FDFDF/HKHKH/FDFDF/HKHKK", 4, false}),
    [](const auto& info) { return info.param.name; });

// A chain the board would collect: each cell once and within the bounds, each one 8-neighbouring
// the one before, of one kind besides bonus blocks, with an ordinary block among them.
void expectDrawable(const BoardSnapshot& board, const BoardChain& chain) {
    std::array<bool, BoardSnapshot::cellCount> used{};
    // Bonus stands for "no ordinary kind met yet". The first ordinary block sets the kind, later
    // ones must match it, and a value still at Bonus after the loop means the chain had no
    // ordinary block.
    int kind = Block::Bonus;
    for (int i = 0; i < chain.length; ++i) {
        const int cell = chain.cells[i];
        // A fatal failure here leaves just this helper, and the calling test goes on.
        ASSERT_TRUE(board.inBounds(cell % 5, cell / 5)) << "cell " << cell;
        EXPECT_FALSE(used[cell]) << "cell " << cell << " twice";
        used[cell] = true;
        if (i > 0) {
            const int before = chain.cells[i - 1];
            // The larger of the column and row distances must be at most 1, which allows
            // diagonals. Cells 1 and 7 are one column and one row apart and pass. The same cell
            // twice has distance 0 and is caught by the check on used instead.
            EXPECT_LE(std::max(std::abs(cell % 5 - before % 5), std::abs(cell / 5 - before / 5)), 1)
                << cell << " is not beside " << before;
        }
        const int here = board.kinds[cell];
        ASSERT_NE(here, BoardSnapshot::noBlock) << "cell " << cell;
        if (here != Block::Bonus) {
            EXPECT_TRUE(kind == Block::Bonus || kind == here) << "cell " << cell << " is of another kind";
            kind = here;
        }
    }
    EXPECT_NE(kind, Block::Bonus) << "no ordinary block";
}

struct LongestCase {
    std::string name;
    std::string rows;
    int cols;
    int length;
    std::vector<int> cells; // empty: any drawable chain of that length
};

void PrintTo(const LongestCase& c, std::ostream* os) {
    *os << c.name;
}

class LongestChain : public testing::TestWithParam<LongestCase> {};

TEST_P(LongestChain, IsTheLongestTheBoardWouldCollect) {
    const LongestCase& c = GetParam();
    const BoardSnapshot board = snapshot(c.rows, c.cols);
    const BoardChain chain = longestChain(board);
    EXPECT_EQ(chain.length, c.length);
    // Where many chains share the greatest length, the case leaves cells empty and expectDrawable
    // alone judges the chain.
    if (!c.cells.empty()) {
        EXPECT_EQ(std::vector<int>(chain.view().begin(), chain.view().end()), c.cells);
    }
    if (chain.length > 0) {
        expectDrawable(board, chain);
    }
}

// The snake case runs 0, 1, 7, 13, 14 and links 1 to 7 and 7 to 13 by diagonals. In FFBKK the
// bonus block may end either pair's chain but cannot join the two, so the length is 3 and not 5.
// The start at the lowest cell then picks the left one.
INSTANTIATE_TEST_SUITE_P(
    Boards, LongestChain,
    testing::Values(
        LongestCase{"NoTwoNeighboursOfAKind", noChain, 5, 0, {}},
        LongestCase{"SnakesOverTheDiagonals", "...../...FF/..F../FF...", 5, 5, {0, 1, 7, 13, 14}},
        LongestCase{"BonusBlocksJoinAChainOfAnyKind", "...../...../...../HBHH.", 5, 4, {0, 1, 2, 3}},
        LongestCase{"ABonusBlockDoesNotBridgeTwoKinds", "...../...../...../FFBKK", 5, 3, {0, 1, 2}},
        LongestCase{"BonusBlocksAloneAreNoChain", "...../...../BB.../BB...", 5, 0, {}},
        LongestCase{"TiesGoToTheFirstFromTheLowestCell", "...../...../.H.H./HH.HH", 5, 3, {0, 1, 6}},
        LongestCase{"StaysWithinTheSizeLine", "...../...../...../FFFFF", 3, 3, {0, 1, 2}},
        LongestCase{"AWholeBoardOfOneKind", "FFFFF/FFFFF/FFFFF/FFFFF", 5, 20, {}}),
    [](const auto& info) { return info.param.name; });

struct ShuffleCase {
    std::string name;
    std::string rows;
};

void PrintTo(const ShuffleCase& c, std::ostream* os) {
    *os << c.name;
}

class Reshuffle : public testing::TestWithParam<ShuffleCase> {};

TEST_P(Reshuffle, DealsTheMovableBlocksAgainIntoAChain) {
    const BoardSnapshot before = snapshot(GetParam().rows);
    // The board must start without a chain, or the check after the moves could pass with nothing
    // rearranged.
    ASSERT_FALSE(hasPossibleChain(before));
    // Forty seeds give different deals, since one lucky arrangement would prove little.
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        engine::Random random(seed);
        const std::vector<BlockMove> moves = planReshuffle(before, random);
        ASSERT_FALSE(moves.empty()) << "seed " << seed;
        BoardSnapshot after = before;
        std::vector<int> targets;
        for (const BlockMove& move : moves) {
            EXPECT_TRUE(before.movable[move.from] && before.movable[move.to]) << "seed " << seed;
            EXPECT_NE(move.from, move.to);
            // Kinds are read from the untouched board, so the moves may come in any order and form
            // cycles without one overwriting the source of another.
            after.kinds[move.to] = before.kinds[move.from];
            targets.push_back(move.to);
        }
        std::sort(targets.begin(), targets.end());
        EXPECT_EQ(std::adjacent_find(targets.begin(), targets.end()), targets.end()) << "one block per cell";
        std::vector<int> kindsBefore(before.kinds.begin(), before.kinds.end());
        std::vector<int> kindsAfter(after.kinds.begin(), after.kinds.end());
        std::sort(kindsBefore.begin(), kindsBefore.end());
        std::sort(kindsAfter.begin(), kindsAfter.end());
        // A block that left its cell without another taking its place would be counted twice here,
        // and the sorted lists would differ.
        EXPECT_EQ(kindsAfter, kindsBefore) << "the same blocks, only moved";
        EXPECT_TRUE(hasPossibleChain(after)) << "seed " << seed;
    }
}

// In FewBlocks the movable cells are 4, 15 and 16, and 15 and 16 are the one neighbouring pair.
// Both Fists must therefore land there and the FistDown must go to cell 4. The fixed kick at cell
// 0 has to stay.
INSTANTIATE_TEST_SUITE_P(Boards, Reshuffle,
                         testing::Values(ShuffleCase{"FullBoard", noChain},
                                         ShuffleCase{"BonusBlocksStayPut", "BB.DF/BB.KH/...DF/FDFKH"},
                                         ShuffleCase{"FewBlocks", "FD.../...../...../k...F"}),
                         [](const auto& info) { return info.param.name; });

TEST(ReshuffleLimits, GivesUpWhenNoArrangementCanMakeAChain) {
    // Neither board can be solved, by kinds in the first and by positions in the second, so an
    // empty plan is the answer and the search has to end.
    engine::Random random(1);
    EXPECT_TRUE(planReshuffle(snapshot("FDHK./...../...../....."), random).empty())
        << "four kinds, one of each";
    EXPECT_TRUE(planReshuffle(snapshot("F.F../...../...../....."), random).empty())
        << "no neighbouring cells";
}

} // namespace
