/*
 * Checks what follows when the finger lets go of a chain: it is either cancelled, or it explodes,
 * sends pieces to a target, hits covers beside it and may leave a bonus block. Tests build a level
 * from four rows of codes, draw through pointer events, release, and then count frames, at 60 to
 * the second. References to the chain's blocks are taken before the release, because they turn
 * false once a block is removed and so mark that moment. Board rules run on game time, while the
 * flying pieces keep real time.
 */
#include "engine/Animation.hpp"
#include "feedback/EventManager.hpp"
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

// Fists everywhere: a snake through the board makes chains of any length up to 20.
const std::string allFists = "5 5 5 5 5\n5 5 5 5 5\n5 5 5 5 5\n5 5 5 5 5\n";

// Even rows run left to right and odd rows back, so consecutive cells are neighbours: snake(7)
// takes the bottom row, then (4,1) and (3,1). The length must stay within 0 to 20, since a larger
// one would be padded with repeats of (0,0).
std::vector<Cell> snake(int length) {
    std::vector<Cell> cells;
    for (int row = 0; row < 4; ++row)
        for (int i = 0; i < 5; ++i)
            cells.emplace_back(row % 2 == 0 ? i : 4 - i, row);
    cells.resize(static_cast<std::size_t>(length));
    return cells;
}

class Resolution : public BoardFixture {
protected:
    // The rows come top row first and must end in a line break, because the SECTIONS line is
    // appended directly.
    void build(const std::string& rows) {
        writeLevel(1, "SIZE 4/5\n" + rows + "SECTIONS 1\n");
        loadBoardScene();
        settle();
    }
    // Presses the first cell and drags through the others. The finger stays down, so a test can
    // look at the chain before it calls release().
    void draw(const std::vector<Cell>& cells) {
        for (std::size_t i = 0; i < cells.size(); ++i)
            i == 0 ? pressCell(cells[i].first, cells[i].second) : enterCell(cells[i].first, cells[i].second);
    }
    // Call this before the release, while the cells still hold the chain. The references then
    // follow the blocks themselves, whatever the cells hold later.
    std::vector<engine::Ref<Block>> blocksOn(const std::vector<Cell>& cells) {
        std::vector<engine::Ref<Block>> blocks;
        for (Cell cell : cells)
            blocks.emplace_back(blockAt(cell.first, cell.second));
        return blocks;
    }
    // Frames until the chain's blocks have been removed from the board.
    int framesUntilRemoved(const engine::Ref<Block>& block) {
        // Gives up after 600 frames, ten seconds, so a block that stays cannot hang the test. The
        // 600 then fails the callers that compare the count; the others rely on their later
        // checks.
        int frames = 0;
        while (block && frames < 600) {
            step();
            ++frames;
        }
        return frames;
    }
    // A flying piece shares the name of a board block but has no parent and no Block component,
    // and those two differences pick it out. Pieces already due for destruction are left out. The
    // plain pointers go stale once a step removes a piece, so keep a Ref to follow one.
    std::vector<engine::Object*> flyingPieces() {
        std::vector<engine::Object*> pieces;
        for (const auto& object : rt().objects())
            if (!object->parent() && object->name == "Block" && !object->get<Block>() &&
                !object->isDestroyPending())
                pieces.push_back(object.get());
        return pieces;
    }
    // Looks at the scheduled call itself, so a test sees the check start or stop without needing a
    // board that would be reshuffled.
    bool noMoveCheckPending() { return board().isInvoking(GridController::CheckNoMovesCall); }
};

struct CancelCase {
    std::string name;
    std::vector<Cell> chain;
};

// GoogleTest calls this to describe the parameter when a case fails; without it the struct would
// be shown as raw bytes.
void PrintTo(const CancelCase& c, std::ostream* os) {
    *os << c.name;
}

class CancelledRelease : public Resolution, public testing::WithParamInterface<CancelCase> {};

// A single block is too short to collect, and bonus blocks alone are cancelled even when three are
// linked. Both ways must leave the board as if nothing had been drawn, apart from the newly
// started check.
TEST_P(CancelledRelease, UnmarksTheChainAndSchedulesTheNoMoveCheck) {
    // Bonus blocks of 2, 4 and 2 along the top row.
    build("8 9 8 6 6\n5 5 5 5 5\n5 5 5 5 5\n7 7 7 7 7\n");
    const auto blocks = blocksOn(GetParam().chain);
    draw(GetParam().chain);
    ASSERT_EQ(board().selectedBlocks.size(), GetParam().chain.size());
    release();

    EXPECT_TRUE(board().selectedBlocks.empty());
    EXPECT_TRUE(board().polyline->points().empty());
    EXPECT_FALSE(board().playerIsPlaying);
    for (const auto& block : blocks) {
        EXPECT_FALSE(block->isDestroyed);
        EXPECT_FALSE(block->outlineEffect->activeSelf());
        EXPECT_FALSE(block->outlineEffectCircle->activeSelf());
        EXPECT_EQ(block->animator->currentState(), "Idle");
        EXPECT_EQ(block->glowEffect->activeSelf(), block->type == Block::Bonus)
            << "a bonus block keeps its glow";
    }
    EXPECT_TRUE(noMoveCheckPending());
    // The check is due at 2 s, so it still waits at 1.95 s and has run at 2.05 s.
    stepSeconds(1.95f);
    EXPECT_TRUE(noMoveCheckPending());
    stepSeconds(0.1f);
    EXPECT_FALSE(noMoveCheckPending());
}

INSTANTIATE_TEST_SUITE_P(Chains, CancelledRelease,
                         testing::Values(CancelCase{"Tap", {{0, 1}}},
                                         CancelCase{"TwoBonusBlocks", {{0, 3}, {1, 3}}},
                                         CancelCase{"ThreeBonusBlocks", {{0, 3}, {1, 3}, {2, 3}}}),
                         [](const auto& info) { return info.param.name; });

// The lone press is cancelled and starts the wait. The pair that follows is long enough to be
// collected, which must stop it.
TEST_F(Resolution, AnAcceptedReleaseCancelsThePendingNoMoveCheck) {
    build(allFists);
    pressCell(0, 0);
    release();
    ASSERT_TRUE(noMoveCheckPending());
    drawChain({{0, 0}, {1, 0}});
    EXPECT_FALSE(noMoveCheckPending());
}

struct LongChainCase {
    int length;
    int bonusLeft; // 0: none
};

void PrintTo(const LongChainCase& c, std::ostream* os) {
    *os << c.length << " blocks";
}

class LongChain : public Resolution, public testing::WithParamInterface<LongChainCase> {};

// The level starts without bonus blocks, so one found afterwards came from the chain. The search
// runs as soon as the chain is gone, because a later look could find the bonus fallen: a chain of
// 20 ends at (0,3), above cells it has just emptied.
TEST_P(LongChain, LeavesABonusBlockWhereTheFingerWasReleased) {
    build(allFists);
    const auto cells = snake(GetParam().length);
    const auto blocks = blocksOn(cells);
    draw(cells);
    release();
    framesUntilRemoved(blocks.front());

    std::vector<const Block*> bonuses;
    for (const auto& block : board().allBlocks)
        if (block->type == Block::Bonus)
            bonuses.push_back(block.get());
    if (GetParam().bonusLeft == 0) {
        EXPECT_TRUE(bonuses.empty());
        return;
    }
    ASSERT_EQ(bonuses.size(), 1u);
    EXPECT_EQ(bonuses[0]->bonusValue, GetParam().bonusLeft);
    // Cells lie one unit apart, so column and row serve directly as the local position. For a
    // chain of 8 the head is (2,1).
    const engine::Vec3 head(cells.back().first, cells.back().second, 0);
    EXPECT_EQ(bonuses[0]->transform().localPosition, head);
}

// The lengths sit on both sides of each step: 3 leaves nothing, 4 to 7 leave a 2, 8 to 11 leave a
// 4, and from 12 on it is an 8.
INSTANTIATE_TEST_SUITE_P(Lengths, LongChain,
                         testing::Values(LongChainCase{3, 0}, LongChainCase{4, 2}, LongChainCase{7, 2},
                                         LongChainCase{8, 4}, LongChainCase{11, 4}, LongChainCase{12, 8},
                                         LongChainCase{20, 8}));

TEST_F(Resolution, AChainWithBonusBlocksLeavesNoneAndReportsEachMultiplier) {
    // Five Fists and bonus blocks of 2 and 4 in the bottom rows.
    build("6 6 6 6 6\n6 6 6 6 6\n5 5 9 6 6\n5 5 5 8 6\n");
    // Seven blocks would leave a bonus of 2 if they were all ordinary, as the case of length 7
    // shows. The two bonus blocks at (3,0) and (2,1) are what prevents it here.
    const std::vector<Cell> chain{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {2, 1}, {1, 1}, {0, 1}};
    const auto blocks = blocksOn(chain);
    draw(chain);
    release();
    EXPECT_EQ(flyingPieces().size(), 5u) << "bonus blocks do not fly";
    framesUntilRemoved(blocks.front());
    EXPECT_EQ(designEvents(EventManager::MultiplierUsedEvent), 2);
    for (const auto& block : board().allBlocks)
        EXPECT_NE(block->type, Block::Bonus);
}

TEST_F(Resolution, TheChainExplodesAtOnceAndLeavesTheBoardAfterTheBoomOnGameTime) {
    build(allFists);
    const auto blocks = blocksOn(snake(3));
    draw(snake(3));
    release();
    for (const auto& block : blocks) {
        EXPECT_TRUE(block->isDestroyed);
        EXPECT_TRUE(block->boomEffect->activeSelf());
        EXPECT_FALSE(block->fist()->activeSelf());
        // The binding keeps the cell occupied during the explosion, so nothing can fall into it
        // before the block is removed.
        EXPECT_EQ(block->tile->block.get(), block.get()) << "still bound to its cell while it explodes";
    }
    EXPECT_TRUE(board().selectedBlocks.empty());
    EXPECT_TRUE(board().playerIsPlaying);
    // The count goes up as pieces set off, and none has done so yet.
    EXPECT_EQ(board().linkSize, 0);
    // 0.3 s at 60 frames a second makes 18 frames, with one frame of tolerance for where the wait
    // begins.
    EXPECT_NEAR(framesUntilRemoved(blocks.front()), 18, 1) << "the boom state lasts 0.3 s";

    settle();
    EXPECT_EQ(picture().find('.'), std::string::npos) << picture();
    EXPECT_FALSE(board().playerIsPlaying);
}

TEST_F(Resolution, WithFlashingReducedTheBoomIsAFaintFadeAndTheChainLeavesAtTheSameMoment) {
    rt().setFlashingReduced(true);
    build(allFists);
    const auto blocks = blocksOn(snake(3));
    draw(snake(3));
    release();
    // One step lets the fade show its first colour. It also uses up a frame of the wait, so 17 of
    // the 18 remain below.
    step();
    // The renderer belongs to the exploding block, so this reference must not be used after
    // framesUntilRemoved().
    const engine::SpriteRenderer& glow = *blocks.front()->boomEffect->get<engine::SpriteRenderer>();
    EXPECT_LE(glow.color.a, 0.3f) << "the full boom starts fully opaque";
    EXPECT_GT(glow.color.a, 0.0f);
    EXPECT_NEAR(framesUntilRemoved(blocks.front()), 17, 1) << "the rules wait the boom's 0.3 s as ever";
}

TEST_F(Resolution, UnderSlowMotionTheBoomWaitStretches) {
    build(allFists);
    const auto blocks = blocksOn(snake(2));
    rt().setTimeScale(0.5f);
    draw(snake(2));
    release();
    // At half speed 0.3 s of game time takes 0.6 s of real time, which is 36 frames.
    EXPECT_NEAR(framesUntilRemoved(blocks.front()), 36, 1);
}

struct PieceClockCase {
    std::string name;
    float timeScale;
};

void PrintTo(const PieceClockCase& c, std::ostream* os) {
    *os << c.name;
}

class PieceTiming : public Resolution, public testing::WithParamInterface<PieceClockCase> {};

TEST_P(PieceTiming, PiecesSetOffATenthOfARealSecondApartAfterTheSpread) {
    build(allFists);
    rt().setTimeScale(GetParam().timeScale);
    draw(snake(4));
    release();
    std::vector<int> soundFrames;
    for (int frame = 1; frame <= 60 && soundFrames.size() < 4; ++frame) {
        // linkSize changes when a piece sets off, so comparing it across one step gives the frame
        // of each start.
        const int before = board().linkSize;
        step();
        if (board().linkSize != before)
            soundFrames.push_back(frame);
    }
    ASSERT_EQ(soundFrames.size(), 4u);
    EXPECT_NEAR(soundFrames[0], 13, 1) << "0.2 s of spreading";
    for (std::size_t i = 1; i < soundFrames.size(); ++i)
        EXPECT_NEAR(soundFrames[i] - soundFrames[i - 1], 6, 1) << "0.1 s of stagger per index";
}

INSTANTIATE_TEST_SUITE_P(Clocks, PieceTiming,
                         testing::Values(PieceClockCase{"NormalSpeed", 1},
                                         PieceClockCase{"SlowMotion", 0.2f}),
                         [](const auto& info) { return info.param.name; });

struct TargetCase {
    std::string name;
    std::string rows;
    bool toHealth;
};

void PrintTo(const TargetCase& c, std::ostream* os) {
    *os << c.name;
}

class PieceTarget : public Resolution, public testing::WithParamInterface<TargetCase> {};

TEST_P(PieceTarget, HeartsFlyToTheHealthTargetAndOtherKindsToTheAttackTarget) {
    build(GetParam().rows);
    draw({{0, 0}, {1, 0}});
    release();
    auto pieces = flyingPieces();
    ASSERT_EQ(pieces.size(), 2u);
    // The pieces leave the board for their target, so no sprite in a piece may depend on a mask.
    for (engine::Object* piece : pieces)
        for (auto* sprite : [&] {
                 std::vector<engine::SpriteRenderer*> all;
                 piece->getAllInChildren(all);
                 return all;
             }())
            EXPECT_EQ(sprite->maskInteraction, engine::MaskInteraction::None);
    engine::Ref<engine::Object> tracked = pieces.front();
    engine::Vec3 last{0};
    // The position is read before each step, because the piece is gone after its last one. What
    // remains is its place one frame before arrival, hence the tolerance of 0.5 below.
    for (int frame = 0; frame < 240 && tracked; ++frame) {
        last = tracked->transform.position();
        step();
    }
    EXPECT_FALSE(tracked) << "the piece is removed on arrival";
    const engine::Object& target = GetParam().toHealth ? *board().collectToHealth : *board().collectToAttack;
    EXPECT_LT(glm::distance(last, target.transform.position()), 0.5f);
    EXPECT_LT(last.z, 1e-4f);
    EXPECT_TRUE(stepUntil([&] { return flyingPieces().empty(); }, 60)) << "the later piece follows";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PieceTarget,
    testing::Values(TargetCase{"Heart", "7 7 7 7 7\n7 7 7 7 7\n7 7 7 7 7\n7 7 7 7 7\n", true},
                    TargetCase{"Kick", "6 6 6 6 6\n6 6 6 6 6\n6 6 6 6 6\n6 6 6 6 6\n", false}),
    [](const auto& info) { return info.param.name; });

// Describes the cover after one chain. A breaking hit leaves the health at 1 instead of taking it
// to 0, so breakEvents and not health tells a cracked cover from a broken one.
struct CoverCase {
    std::string name;
    std::string rows;
    std::vector<Cell> chain;
    int health; // of the cover at (1,2) afterwards
    int breakEvents;
    bool cracksShown;
};

void PrintTo(const CoverCase& c, std::ostream* os) {
    *os << c.name;
}

class CoverHits : public Resolution, public testing::WithParamInterface<CoverCase> {};

TEST_P(CoverHits, EachOrthogonalNeighbourInTheChainHitsTheCoverOnce) {
    const CoverCase& c = GetParam();
    build(c.rows);
    draw(c.chain);
    release();
    stepSeconds(1);
    const Tile& cell = tile(1, 2);
    // A broken cover stays in breakableBlocks, so index 0 still finds it after the break.
    const BreakableBlock& cover = *board().breakableBlocks.at(0);
    EXPECT_EQ(cell.blockHealth, c.health);
    EXPECT_EQ(designEvents(EventManager::BlockBreakEvent), c.breakEvents);
    EXPECT_EQ(cover.isDestroyed, c.breakEvents > 0);
    EXPECT_EQ(cell.isBreakable, c.breakEvents == 0);
    EXPECT_EQ(cover.object().find("Canvas/Image/Cracks")->activeSelf(), c.cracksShown);
}

const std::string coverLevel = "5 5 5 5 5\n5 2 5 5 5\n6 6 6 6 6\n7 7 7 7 7\n";
const std::string weakCoverLevel = "5 5 5 5 5\n5 3 5 5 5\n6 6 6 6 6\n7 7 7 7 7\n";

// The cover at (1,2) starts with health 2, or 1 in the weak level. In the first case (1,1) touches
// its side while (0,1) and (2,1) are diagonal, so it loses one. With three blocks beside it, the
// first hit cracks it and the next two each report a break.
INSTANTIATE_TEST_SUITE_P(
    Neighbours, CoverHits,
    testing::Values(CoverCase{"OneBelowCracks", coverLevel, {{0, 1}, {1, 1}, {2, 1}}, 1, 0, true},
                    CoverCase{"DiagonalOnlyLeavesItWhole", coverLevel, {{2, 1}, {3, 1}}, 2, 0, false},
                    CoverCase{"TwoBesideCrackAndBreak", coverLevel, {{0, 2}, {1, 3}}, 1, 1, true},
                    CoverCase{
                        "ThreeBesideBreakAndHitAgain", coverLevel, {{0, 2}, {1, 3}, {2, 2}}, 1, 2, true},
                    CoverCase{"HealthOneBreaksAtOnce", weakCoverLevel, {{2, 2}, {2, 3}}, 1, 1, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(Resolution, ACoverCracksAfterATenthAndItsCracksAreDrawnFullyLater) {
    build(coverLevel);
    const auto& cracks = *board().breakableBlocks.at(0)->object().find("Canvas/Image/Cracks");
    draw({{0, 1}, {1, 1}});
    release();
    // Six frames make up the 0.1 s wait; the scan comes on the seventh.
    step(6);
    EXPECT_EQ(tile(1, 2).blockHealth, 2) << "the scan runs on the check after the 0.1 s wait";
    step();
    EXPECT_EQ(tile(1, 2).blockHealth, 1);
    EXPECT_TRUE(cracks.activeSelf());
    EXPECT_FLOAT_EQ(cracks.get<engine::Image>()->fillAmount, 0.5f);
    stepSeconds(0.2f);
    EXPECT_FLOAT_EQ(cracks.get<engine::Image>()->fillAmount, 1);
}

TEST_F(Resolution, ABrokenCoverFreesItsCellSoTheBlockAboveFallsInAtOnce) {
    build(weakCoverLevel);
    Block* above = blockAt(1, 3);
    const BreakableBlock& cover = *board().breakableBlocks.at(0);
    draw({{0, 1}, {1, 1}});
    release();
    // The hit falls on this seventh frame, yet the cell is freed a little later, within the next
    // 0.1 s.
    step(7);
    EXPECT_TRUE(tile(1, 2).isBreakable);
    stepSeconds(0.1f);
    EXPECT_FALSE(tile(1, 2).isBreakable);
    EXPECT_TRUE(cover.object().find("ParticleEffect")->get<engine::ParticleEffect>()->isPlaying());
    EXPECT_FALSE(cover.isDestroyed);
    step(2);
    // About 15 frames after the release the block above already owns the cell, before the chain's
    // own 18 frames are over.
    EXPECT_EQ(above->tile.get(), &tile(1, 2)) << "no settling pass is needed";
    stepSeconds(0.3f);
    EXPECT_TRUE(cover.isDestroyed);
}

struct TutorialCase {
    std::string name;
    std::vector<Cell> chain;
    bool collected;
};

void PrintTo(const TutorialCase& c, std::ostream* os) {
    *os << c.name;
}

class TutorialRelease : public Resolution, public testing::WithParamInterface<TutorialCase> {};

// To be collected, a chain must start at the allowed cell, end at the allowed last cell and have
// the allowed length. The failing cases break one condition each: one ends at (1,1), the other
// ends at (2,0) but with four blocks.
TEST_P(TutorialRelease, CollectsOnlyTheChainTheMoveAsksFor) {
    rt().prefs().setInt("FinishedOnboarding", 1);
    build(allFists);
    auto& tutorial = rt().create("Onboarding").add<OnboardingManager>();
    step();
    tutorial.isActive = true;
    tutorial.allowedToSelectTile = &tile(0, 0);
    tutorial.allowedToDeselectTile = &tile(2, 0);
    tutorial.allowedCount = 3;
    const auto blocks = blocksOn(GetParam().chain);
    draw(GetParam().chain);
    release();
    for (const auto& block : blocks)
        EXPECT_EQ(block->isDestroyed, GetParam().collected);
    EXPECT_TRUE(board().playerIsPlaying) << "set at every release; a cancel in the tutorial leaves it";
    EXPECT_FALSE(noMoveCheckPending());
}

INSTANTIATE_TEST_SUITE_P(
    Moves, TutorialRelease,
    testing::Values(TutorialCase{"Prescribed", {{0, 0}, {1, 0}, {2, 0}}, true},
                    TutorialCase{"EndsElsewhere", {{0, 0}, {1, 0}, {1, 1}}, false},
                    TutorialCase{"EndsRightWithOneBlockTooMany", {{0, 0}, {0, 1}, {1, 1}, {2, 0}}, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(Resolution, TheGameEndingDuringTheBoomStillRemovesTheChainAndLeavesItsBonus) {
    build(allFists);
    const auto cells = snake(4);
    const auto blocks = blocksOn(cells);
    draw(cells);
    release();
    // Set after the release, so the chain was accepted while the game still ran. Four blocks are
    // the shortest chain that leaves a bonus.
    LevelController::_instance->isGameOver = true;
    framesUntilRemoved(blocks.front());
    for (const auto& block : blocks)
        EXPECT_FALSE(block);
    EXPECT_EQ(std::count_if(board().allBlocks.begin(), board().allBlocks.end(),
                            [](const auto& block) { return block->type == Block::Bonus; }),
              1);
}

} // namespace
