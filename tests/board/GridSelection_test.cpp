/*
 * Checks how a chain grows, shrinks and takes its kind and colour, and which presses may begin
 * one. The rule tests call the board's TryAdd directly, so pointer handling cannot affect them;
 * the others press and drag as a player would. Both routes fill selectedBlocks, whose last entry
 * is the head that the next block is measured against. The later fixtures cover cells with nothing
 * to take and the limits set by a running tutorial.
 */
#include "engine/Animation.hpp"
#include "flow/LevelController.hpp"
#include "flow/OnboardingManager.hpp"
#include "tests/support/BoardFixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using testing_support::BoardFixture;
using Cell = std::pair<int, int>;

// Top row first:   F F H B K  /  F H F B K  /  D D H K K  /  F B B H D   (B: bonus of 2 or 4)
const std::string selectionLevel = "SIZE 4/5\n5 5 7 8 6\n5 7 5 9 6\n4 4 7 6 6\n5 8 9 7 4\nSECTIONS 1\n";

class ChainBoard : public BoardFixture {
protected:
    void SetUp() override {
        writeLevel(1, selectionLevel);
        loadBoardScene();
        settle();
    }
    // Skips the pointer and its checks, so the rules are tested alone. The cell must hold a block,
    // because the pointer is dereferenced unchecked.
    void add(Cell cell) { board().TryAdd(*blockAt(cell.first, cell.second)); }
    // Turns the chain back into cells, in the order it was drawn. A tile's local position is its
    // column and row, so comparing the lists checks order as well as content.
    std::vector<Cell> chainCells() {
        std::vector<Cell> cells;
        for (const auto& block : board().selectedBlocks) {
            const engine::Vec3 at = block->tile->transform().localPosition;
            cells.emplace_back(static_cast<int>(at.x), static_cast<int>(at.y));
        }
        return cells;
    }
    // Looks the current colour up backwards in the board's table. White stands for a chain without
    // a colour, and "other" makes an unexpected colour fail with a readable word.
    std::string colorName() {
        for (const auto& [key, color] : board().dictColors)
            if (color == board().currentColor)
                return key;
        return board().currentColor == engine::Color::white() ? "white" : "other";
    }
    engine::SpriteRenderer& bonusIconSprite(Cell cell) {
        return *blockAt(cell.first, cell.second)->bonusIcon().get<engine::SpriteRenderer>();
    }
    bool bonusIconAnimates(Cell cell) {
        return blockAt(cell.first, cell.second)->bonusIcon().get<engine::Animation>()->enabled();
    }
};

// The cells in added are tried in turn, and chain is what must be left of them. They differ where
// a block is refused or where entering the one before the head takes the head off.
struct ChainCase {
    std::string name;
    std::vector<Cell> added;
    std::vector<Cell> chain;
    Block::Type type;
    std::string color;
};

void PrintTo(const ChainCase& c, std::ostream* os) {
    *os << c.name;
}

class TryAdd : public ChainBoard, public testing::WithParamInterface<ChainCase> {};

TEST_P(TryAdd, BuildsTheChainByItsRules) {
    for (Cell cell : GetParam().added)
        add(cell);
    EXPECT_EQ(chainCells(), GetParam().chain);
    EXPECT_EQ(board().selectedType, GetParam().type);
    EXPECT_EQ(colorName(), GetParam().color);
}

// Entering the block before the head removes the head and turns the colour white until another
// block is tried. After (0,3), (1,3), (0,3) the chain is just (0,3) in white; trying the Heart at
// (1,2) then fails, yet brings BLUE back. A chain that shrinks to a bonus block loses its kind
// too, so (3,3), (2,3), (3,3), (2,2) changes from Heart to Fist.
INSTANTIATE_TEST_SUITE_P(
    Rules, TryAdd,
    testing::Values(
        ChainCase{"GrowsAcrossNeighboursOfItsKind",
                  {{0, 3}, {1, 3}, {0, 2}},
                  {{0, 3}, {1, 3}, {0, 2}},
                  Block::Fist,
                  "BLUE"},
        ChainCase{"RefusesAnotherKind", {{0, 3}, {1, 3}, {2, 3}}, {{0, 3}, {1, 3}}, Block::Fist, "BLUE"},
        ChainCase{"RefusesABlockTwoCellsAway", {{0, 3}, {2, 2}}, {{0, 3}}, Block::Fist, "BLUE"},
        ChainCase{"TypedChainTakesABonusBlock",
                  {{4, 3}, {3, 3}, {3, 2}, {4, 2}},
                  {{4, 3}, {3, 3}, {3, 2}, {4, 2}},
                  Block::Kick,
                  "GREEN"},
        ChainCase{"BonusChainIsUntypedAndWhite", {{3, 3}, {3, 2}}, {{3, 3}, {3, 2}}, Block::Bonus, "white"},
        ChainCase{"BonusChainTakesTheKindOfItsFirstOrdinaryBlock",
                  {{3, 3}, {3, 2}, {4, 2}},
                  {{3, 3}, {3, 2}, {4, 2}},
                  Block::Kick,
                  "GREEN"},
        ChainCase{"OneStepBackRemovesTheHeadAndTheColour",
                  {{0, 3}, {1, 3}, {0, 2}, {1, 3}},
                  {{0, 3}, {1, 3}},
                  Block::Fist,
                  "white"},
        ChainCase{"StepsBackToTheFirstBlockButNoFurther",
                  {{0, 3}, {1, 3}, {0, 3}, {0, 3}},
                  {{0, 3}},
                  Block::Fist,
                  "white"},
        ChainCase{"ReenteringAnEarlierBlockChangesNothing",
                  {{0, 3}, {1, 3}, {0, 2}, {0, 3}},
                  {{0, 3}, {1, 3}, {0, 2}},
                  Block::Fist,
                  "BLUE"},
        ChainCase{"ColourComesBackWithTheNextBlock",
                  {{0, 3}, {1, 3}, {0, 3}, {0, 2}},
                  {{0, 3}, {0, 2}},
                  Block::Fist,
                  "BLUE"},
        ChainCase{"ColourComesBackEvenWhenTheBlockIsRefused",
                  {{0, 3}, {1, 3}, {0, 3}, {1, 2}},
                  {{0, 3}},
                  Block::Fist,
                  "BLUE"},
        ChainCase{"BackToABonusBlockMakesTheChainUntypedAgain",
                  {{3, 3}, {2, 3}, {3, 3}},
                  {{3, 3}},
                  Block::Bonus,
                  "white"},
        ChainCase{"AnUntypedChainThenTakesAnyKind",
                  {{3, 3}, {2, 3}, {3, 3}, {2, 2}},
                  {{3, 3}, {2, 2}},
                  Block::Fist,
                  "BLUE"}),
    [](const auto& info) { return info.param.name; });

struct DistanceCase {
    std::string name;
    float detectionDistance;
    Cell head, next;
    bool accepted;
};

void PrintTo(const DistanceCase& c, std::ostream* os) {
    *os << c.name;
}

class DistanceBound : public ChainBoard, public testing::WithParamInterface<DistanceCase> {};

// The two blocks are of one kind in each case, so distance alone decides whether the second joins.
TEST_P(DistanceBound, IsExclusive) {
    board().detectionDistance = GetParam().detectionDistance;
    add(GetParam().head);
    add(GetParam().next);
    EXPECT_EQ(board().selectedBlocks.size(), GetParam().accepted ? 2u : 1u);
}

// Cells are one unit apart, so a diagonal step is about 1.414 and fits under 1.5. A distance equal
// to the bound is refused: one cell fails at 1.0 and passes at 1.0001.
INSTANTIATE_TEST_SUITE_P(
    Bounds, DistanceBound,
    testing::Values(DistanceCase{"DiagonalWithinTheDefault", 1.5f, {1, 3}, {0, 2}, true},
                    DistanceCase{"OneCellAtExactlyOne", 1.0f, {0, 3}, {1, 3}, false},
                    DistanceCase{"OneCellJustInsideTheBound", 1.0001f, {0, 3}, {1, 3}, true},
                    DistanceCase{"TwoCellsAtExactlyTwo", 2.0f, {0, 2}, {2, 2}, false},
                    DistanceCase{"TwoCellsJustInsideTheBound", 2.001f, {0, 2}, {2, 2}, true}),
    [](const auto& info) { return info.param.name; });

TEST_F(ChainBoard, BonusIconsTakeTheChainColourAndResumeTheirAnimationOnRelease) {
    pressCell(3, 3);
    // The block at (1,0) is not in the chain: a press changes the bonus icons across the board.
    // They stay white while the chain holds just bonus blocks and has no kind.
    EXPECT_EQ(bonusIconSprite({1, 0}).color, engine::Color::white());
    EXPECT_FALSE(bonusIconAnimates({1, 0}));
    enterCell(3, 2);
    enterCell(4, 2);
    // The Kick at (4,2) gave the chain its kind, so the icons turn GREEN on the two linked bonus
    // blocks and on the two outside the chain.
    for (Cell bonus : {Cell{3, 3}, Cell{3, 2}, Cell{1, 0}, Cell{2, 0}})
        EXPECT_EQ(bonusIconSprite(bonus).color, board().dictColors.at("GREEN"));
    EXPECT_FALSE(bonusIconAnimates({2, 0}));

    release();
    EXPECT_TRUE(bonusIconAnimates({2, 0}));
}

TEST_F(ChainBoard, PointerLineFollowsTheChainWithColoursByIndexAndAlternatingThickness) {
    // Three colours for five points show that the last colour repeats once the list runs out: the
    // points use entries 0, 1, 2, 2 and 2.
    const std::vector<engine::Color> colors{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    board().polylineColors2 = colors;
    for (Cell cell : {Cell{4, 3}, Cell{4, 2}, Cell{4, 1}, Cell{3, 1}, Cell{3, 2}})
        add(cell);
    const auto& points = board().polyline->points();
    ASSERT_EQ(points.size(), 5u);
    // Points are stored relative to the line's own position, so it is subtracted from the world
    // position of each block.
    const engine::Vec3 origin = board().polyline->transform().position();
    const std::vector<float> thickness{0.5f, 1.0f, 0.5f, 1.0f, 0.5f};
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(points[i].color, colors[std::min<std::size_t>(i, 2)]) << i;
        EXPECT_EQ(points[i].thickness, thickness[i]) << i;
        EXPECT_EQ(points[i].position, board().selectedBlocks[i]->transform().position() - origin) << i;
    }
}

TEST_F(ChainBoard, SelectionMarksTheBlockAndTheStepBackUnmarksIt) {
    add({0, 3});
    add({1, 3});
    Block& head = *blockAt(1, 3);
    EXPECT_TRUE(head.glowEffect->activeSelf());
    EXPECT_TRUE(head.outlineEffect->activeSelf());
    EXPECT_FLOAT_EQ(head.selectedIcon->transform.localScale.x, 0.22f);
    EXPECT_EQ(head.animator->currentState(), "Selected");

    // Entering the first block again is the step back that removes the head at (1,3), and all its
    // marks must go with it.
    add({0, 3});
    EXPECT_FALSE(head.glowEffect->activeSelf());
    EXPECT_FALSE(head.outlineEffect->activeSelf());
    EXPECT_FLOAT_EQ(head.selectedIcon->transform.localScale.x, 0.2f);
    EXPECT_EQ(head.animator->currentState(), "Idle");
}

TEST_F(ChainBoard, PressesAndDragsReachTheChainThroughTheBoardCamera) {
    pressCell(0, 3);
    enterCell(1, 3);
    enterCell(0, 2);
    EXPECT_EQ(chainCells(), (std::vector<Cell>{{0, 3}, {1, 3}, {0, 2}}));
}

TEST_F(ChainBoard, ADragOntoTheBoardWithTheFingerDownBeginsAChain) {
    pointer({270, 900}, true); // the runner's half
    // This step registers the press away from the board, so the chain has to begin from the drag
    // and not from a press on a cell.
    step();
    enterCell(0, 3);
    enterCell(1, 3);
    EXPECT_EQ(chainCells(), (std::vector<Cell>{{0, 3}, {1, 3}}));
}

TEST_F(ChainBoard, AfterTheGameIsOverAPressStillBeginsAChainButNothingElseCounts) {
    // The flag is set before the press. The drag to (1,3) must then add nothing, and the release
    // must neither clear the chain nor start a move.
    LevelController::_instance->isGameOver = true;
    pressCell(0, 3);
    enterCell(1, 3);
    release();
    EXPECT_EQ(chainCells(), (std::vector<Cell>{{0, 3}}));
    EXPECT_TRUE(blockAt(0, 3)->glowEffect->activeSelf());
    EXPECT_FALSE(board().playerIsPlaying);
}

class PressGate : public BoardFixture {
protected:
    void SetUp() override {
        // A blocker at column 0 of row 3, a cover below it, and an open cell under a blocker.
        writeLevel(1, "SIZE 4/5\n1 1 5 5 5\n3 15 5 5 5\n5 5 5 5 5\n5 5 5 5 5\nSECTIONS 1\n");
        loadBoardScene();
        settle();
    }
};

TEST_F(PressGate, IgnoresCellsThatHoldNothingToTake) {
    // Set by hand to stand for a block that is still bound to its cell while it explodes.
    blockAt(3, 0)->isDestroyed = true;
    // In turn: the blocker, the cover, the empty open cell, a place above the top row, since rows
    // end at 3, and the block marked destroyed.
    for (Cell cell : {Cell{0, 3}, Cell{0, 2}, Cell{1, 2}, Cell{2, 4}, Cell{3, 0}}) {
        pressCell(cell.first, cell.second);
        EXPECT_TRUE(board().selectedBlocks.empty()) << cell.first << "," << cell.second;
        // Lifts the finger so that the next cell gets a fresh press and not a drag.
        release();
    }
}

class TutorialGate : public BoardFixture {
protected:
    void SetUp() override {
        writeLevel(1, selectionLevel);
        rt().prefs().setInt("FinishedOnboarding", 1);
        loadBoardScene();
        tutorial = &rt().create("Onboarding").add<OnboardingManager>();
        settle();
        // The tutorial is switched on after the board has settled, and it needs a loaded board
        // because the allowed cell is one of its tiles.
        tutorial->isActive = true;
        tutorial->allowedToSelectTile = &tile(0, 3);
    }
    // Points to a component created in the running scene; the fixture does not own it.
    OnboardingManager* tutorial = nullptr;
};

TEST_F(TutorialGate, OnlyAPressOnTheAllowedCellBeginsAChain) {
    pressCell(1, 3);
    EXPECT_TRUE(board().selectedBlocks.empty());
    release();

    // The same drag from outside begins a chain in normal play, so its failure here comes from the
    // tutorial, even though the cell entered is the allowed one.
    pointer({270, 900}, true);
    step();
    enterCell(0, 3);
    EXPECT_TRUE(board().selectedBlocks.empty()) << "entering a cell never begins a chain in the tutorial";
    release();

    pressCell(0, 3);
    // The allowed cell limits just the start: (1,3) was refused as a first press above but is
    // accepted as the second block.
    enterCell(1, 3);
    EXPECT_EQ(board().selectedBlocks.size(), 2u) << "once begun, the chain grows as usual";
}

} // namespace
