/*
 * Plays chains on the board inside the full runner scene and checks what reaches the fighter's
 * stats, the sound list and the level text. Each test writes a level with known rows, draws a
 * chain cell by cell and then either settles or steps a set time before comparing. The later tests
 * cover overlaps in time: a game that ends while a chain explodes, two chains resolving at once,
 * and a chain released before the track exists. Stats are read before the chain and compared as
 * differences, so the starting values do not matter.
 */
#include "flow/LevelController.hpp"
#include "flow/VrelRunnerInterface.hpp"
#include "runner/VrelCharacter.hpp"
#include "runner/VrelLevelGenerator.hpp"
#include "tests/support/BoardFixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_support::BoardFixture;
using Vrelmont::VrelCharacter;
using Vrelmont::VrelLevelGenerator;

// The board in the real scene "Runner": what a collected chain hands to the fighter, the sound
// manager and the HUD.
class BoardInRunner : public BoardFixture {
protected:
    void play(const std::string& rows) {
        // The rows must end with a line break, or the section line would be joined to the last
        // row.
        writeLevel(1, "SIZE 4/5\n" + rows + "SECTIONS 1\n");
        loadRunnerScene();
        settle();
        // Drops the sounds of loading and settling, so a test sees just those its own chain
        // causes.
        rt().audio().clearPlayed();
    }
    VrelCharacter& fighter() { return *VrelCharacter::Instance; }
    std::vector<std::string> soundsStartingWith(std::string_view prefix) {
        std::vector<std::string> names;
        for (const auto& played : rt().audio().played())
            if (played.clip.starts_with(prefix))
                names.push_back(played.clip);
        return names;
    }
};

TEST_F(BoardInRunner, TheStartShowsTheSavedLevelNumber) {
    // The saved number is 4 although the level written is file 1: the text follows the preference
    // and not the file played.
    rt().prefs().setInt("LEVEL", 4);
    play("5 5 5 5 5\n6 6 6 6 6\n7 7 7 7 7\n4 4 4 4 4\n");
    EXPECT_EQ(Vrelmont::VrelRunnerInterface::Instance->levelText->text, "LEVEL 4");
}

TEST_F(BoardInRunner, AChainHandsItsKindLengthAndTheSumOfItsBonusValuesToTheFighter) {
    // Five Fists and bonus blocks of 2 and 4 in the bottom rows.
    play("6 6 6 6 6\n6 6 6 6 6\n5 5 9 6 6\n5 5 5 8 6\n");
    const int attack = fighter().stats.at("Attack");
    // Codes 8 and 9 are the bonus blocks of 2 and 4, met at (3, 0) and (2, 1). Their sum is 6
    // where a product would be 8, and the delay of 7 is the number of blocks in the chain.
    drawChain({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {2, 1}, {1, 1}, {0, 1}});
    settle();
    EXPECT_EQ(fighter().lastType, Block::Fist);
    EXPECT_FLOAT_EQ(fighter().lastMultiplier, 6) << "a sum, not a product";
    EXPECT_FLOAT_EQ(fighter().collectToAttackDelay, 7);
    EXPECT_EQ(fighter().stats.at("Attack"), attack + 6) << "seven blocks store six blows";
}

TEST_F(BoardInRunner, APlainChainHasAMultiplierOfOne) {
    play("7 7 7 7 7\n7 7 7 7 7\n7 7 7 7 7\n7 7 7 7 7\n");
    const int health = fighter().stats.at("Health");
    drawChain({{0, 0}, {1, 0}, {2, 0}});
    settle();
    EXPECT_EQ(fighter().lastType, Block::Heart);
    EXPECT_FLOAT_EQ(fighter().lastMultiplier, 1);
    // Hearts add their full count, three for three, whereas a chain of Fists adds one less than
    // its length.
    EXPECT_EQ(fighter().stats.at("Health"), health + 3);
}

TEST_F(BoardInRunner, CollectSoundsClimbThroughTheListAndStayOnItsLastClip) {
    play("5 5 5 5 5\n5 5 5 5 5\n5 5 5 5 5\n5 5 5 5 5\n");
    // Ten blocks run along the bottom row and back along the second. With eight collect clips, the
    // eighth block reaches the last one and the ninth and tenth repeat it.
    drawChain({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {4, 1}, {3, 1}, {2, 1}, {1, 1}, {0, 1}});
    stepSeconds(2);
    EXPECT_EQ(soundsStartingWith("collect"),
              (std::vector<std::string>{"collect1", "collect2", "collect3", "collect4", "collect5",
                                        "collect6", "collect7", "collect8", "collect8", "collect8"}));
    EXPECT_EQ(soundsStartingWith("completeLink").size(), 1u);
    EXPECT_EQ(soundsStartingWith("whoosh").size(), 10u) << "one per block joining the chain";
}

TEST_F(BoardInRunner, EvenACancelledTapSetsTheFighterRunningAtTheFirstWaypoint) {
    play("5 6 5 6 5\n7 4 7 4 7\n5 6 5 6 5\n7 4 7 4 7\n");
    EXPECT_FALSE(fighter().isMoving);
    // One block alone makes no chain, so nothing is collected, yet the release still counts as the
    // signal to run.
    pressCell(2, 2);
    release();
    EXPECT_TRUE(fighter().isMoving);
}

TEST_F(BoardInRunner, AChainCollectedAfterTheGameEndedChangesNoStat) {
    play("5 5 5 5 5\n5 5 5 5 5\n5 5 5 5 5\n5 5 5 5 5\n");
    // This is a copy, not a reference, so it keeps the values from before the chain.
    const auto stats = fighter().stats;
    const engine::Ref<Block> first = blockAt(0, 0);
    drawChain({{0, 0}, {1, 0}, {2, 0}});
    // The flag is set after the release, while the chain is still being collected, so the stat
    // change has to be stopped at the time it would be applied.
    LevelController::_instance->isGameOver = true;
    stepSeconds(1);
    EXPECT_EQ(fighter().stats, stats);
    EXPECT_FALSE(first) << "the chain's blocks are still removed";
}

TEST_F(BoardInRunner, AChainBegunDuringAnotherChainsExplosionLeavesThatChainItsOwnKind) {
    play("6 6 6 6 6\n6 6 6 6 6\n7 7 7 6 6\n5 5 5 5 6\n");
    const int attack = fighter().stats.at("Attack");
    const int health = fighter().stats.at("Health");
    const engine::Ref<Block> fist = blockAt(0, 0);
    drawChain({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    drawChain({{0, 1}, {1, 1}, {2, 1}});
    // The reference turns false once its block is gone, so this proves that the two chains really
    // overlap. If the first had already finished, the checks below would show nothing about
    // mixed-up kinds.
    ASSERT_TRUE(fist) << "the hearts were released while the fists were still exploding";
    settle();
    EXPECT_EQ(fighter().stats.at("Attack"), attack + 3) << "four fists store three blows";
    EXPECT_EQ(fighter().stats.at("Health"), health + 3) << "three hearts heal three";
    EXPECT_EQ(fighter().lastType, Block::Heart);
}

TEST_F(BoardInRunner, AChainReleasedBeforeTheTrackIsBuiltIsResolvedAndTheRunStartsWithTheTrack) {
    // The section line comes first in the file, so the track is built after the last cell.
    writeLevel(1, "SECTIONS 1\nSIZE 4/5\n6 6 6 6 6\n7 7 7 7 7\n6 6 6 6 6\n5 5 5 5 5\n");
    loadRunnerScene();
    // One cell is placed per frame from the bottom up, so five frames complete the row of Fists
    // and leave the rest of the board and the track unbuilt.
    step(5);
    const VrelLevelGenerator& track = *VrelLevelGenerator::Instance;
    ASSERT_TRUE(track.levelSections.empty());
    const engine::Ref<Block> first = blockAt(0, 0);

    drawChain({{0, 0}, {1, 0}});

    EXPECT_TRUE(board().selectedBlocks.empty());
    EXPECT_TRUE(first->isDestroyed) << "the chain is being collected";
    EXPECT_FALSE(fighter().isMoving);
    ASSERT_TRUE(stepUntil([&] { return !track.levelSections.empty(); }));
    // The run begins on a frame after the track appears, hence one more step before the check.
    step();
    EXPECT_TRUE(fighter().isMoving) << "the release before the track asked for the run";

    settle();
    EXPECT_FALSE(first);
    EXPECT_EQ(fighter().lastType, Block::Fist);
    // The kicks of the second row, untouched by the columns that fell.
    const engine::Ref<Block> next = blockAt(2, 1);
    ASSERT_EQ(next->type, Block::Kick);
    // A second chain shows that the early one left no state behind that would block later
    // selections.
    drawChain({{2, 1}, {3, 1}, {4, 1}});
    EXPECT_TRUE(board().selectedBlocks.empty());
    settle();
    EXPECT_FALSE(next);
    EXPECT_EQ(fighter().lastType, Block::Kick) << "the next chain reached the fighter";
    EXPECT_FALSE(logHas("abandoned"));
}

} // namespace
