/*
 * Plays the tutorial on the real game scene with simulated pointer input, from the first hint to
 * the saved "finished" mark. start() stores that mark, loads the scene and waits until the board
 * rests; chain() then draws a path cell by cell, and settle() waits for the board to come to rest.
 * The tutorial prescribes a start cell, an end cell and a length for each move, and repeats the
 * move until all three are met. Its controller survives a reload while the board does not, so
 * tutorial() and board() are read through their statics each time.
 */
#include "board/GridController.hpp"
#include "content/Scenes.hpp"
#include "flow/OnboardingManager.hpp"
#include "game/SavedKeys.hpp"
#include "sim/Probes.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using testing_support::EngineFixture;

// The game's own scene on level 1, whose board is laid out for the tutorial's two moves:
// hearts on cells 7, 8, 11, 12 and 13, fists on cells 0 to 3.
class OnboardingTest : public EngineFixture {
protected:
    // The mark has to be stored before the scene loads, because the tutorial decides from it
    // whether to run: 0 starts it, 1 keeps it away.
    void start(int finished) {
        rt().prefs().setInt(savedkeys::finishedOnboarding.name, finished);
        ASSERT_TRUE(content::installGame(rt()).empty());
        rt().loadSceneNow("Runner");
        ASSERT_TRUE(stepUntil([] { return sim::boardAtRest(); }, 600));
    }
    OnboardingManager& tutorial() { return *OnboardingManager::Instance; }
    GridController& board() { return *GridController::Instance; }

    engine::Vec2 at(int cell) {
        // Cells are numbered row by row, five to a row: cell 11 is column 11 % 5 = 1, row 11 / 5 =
        // 2.
        sim::CellOnScreen place = sim::cellOnScreen(rt(), {cell % 5, cell / 5});
        EXPECT_TRUE(place.position) << place.error;
        // If the cell has no place on screen, the expectation above has already failed the test;
        // the zero vector merely lets the helper return.
        return place.position.value_or(engine::Vec2(0));
    }
    void press(int cell) {
        pointer(at(cell), true);
        step();
    }
    void release(int lastCell) {
        pointer(at(lastCell), false);
        step();
    }
    // Press on the first cell, enter each following one, release: one frame each. Returns the
    // length of the chain just before the release.
    std::size_t chain(std::vector<int> cells) {
        press(cells.front());
        for (std::size_t i = 1; i < cells.size(); ++i) {
            // The pointer stops at every cell for a frame, so the board sees each one entered. A
            // jump straight to the last cell would skip those between.
            rt().input().movePointer(at(cells[i]));
            step();
        }
        std::size_t drawn = board().selectedBlocks.size();
        release(cells.back());
        return drawn;
    }
    void settle() {
        ASSERT_TRUE(stepUntil([] { return sim::boardAtRest(); }, 900));
    }
    // A hint that is null counts as hidden, and so does one whose parent is inactive.
    bool hintShown(const engine::Ref<engine::Object>& hint) { return hint && hint->activeInHierarchy(); }
    int finishedEvents() {
        return static_cast<int>(
            std::count_if(telemetry->sent.begin(), telemetry->sent.end(),
                          [](const auto& s) { return s.event.value("event", "") == "Onboarding_Finished"; }));
    }
    // Dimming shows as an alpha below 1 on the block's frame. The cell must hold a block, so this
    // is meant for a board at rest.
    bool cellIsDimmed(int cell) {
        Block& block = *board().allTiles[static_cast<std::size_t>(cell)]->block;
        return block.selectedFrame->get<engine::SpriteRenderer>()->color.a < 1;
    }
};

TEST_F(OnboardingTest, OnceFinishedTheTutorialNeverStarts) {
    start(1);
    stepSeconds(2);
    EXPECT_FALSE(tutorial().isActive);
    EXPECT_FALSE(hintShown(tutorial().P1));
}

TEST_F(OnboardingTest, TheTwoPrescribedMovesTeachTheChainAndFinishTheTutorialForGood) {
    start(0);
    ASSERT_TRUE(tutorial().isActive);
    press(11);
    EXPECT_TRUE(board().selectedBlocks.empty()) << "no cell is allowed during the first second";
    release(11);

    // Together with the frames already spent on the press above, this completes the waiting time
    // before the first move.
    stepSeconds(1);
    ASSERT_TRUE(hintShown(tutorial().P1));
    EXPECT_EQ(tutorial().allowedCount, 5);
    EXPECT_EQ(tutorial().allowedToSelectTile, board().allTiles[11]);
    EXPECT_EQ(tutorial().allowedToDeselectTile, board().allTiles[7]);
    EXPECT_TRUE(cellIsDimmed(0));
    EXPECT_FALSE(cellIsDimmed(11));

    press(12);
    EXPECT_TRUE(board().selectedBlocks.empty()) << "only cell 11 begins a chain";
    release(12);

    // A chain that breaks exactly one condition of the first move, which asks for five cells from
    // 11 to 7.
    struct Wrong {
        const char* why;
        std::vector<int> cells;
    };
    for (const Wrong& wrong :
         {Wrong{"ends elsewhere", {11, 12, 7, 8, 13}}, Wrong{"too short", {11, 12, 8, 7}}}) {
        SCOPED_TRACE(wrong.why);
        // The full length shows that the wrong chain could be drawn; it is turned down on release,
        // not while drawing.
        EXPECT_EQ(chain(wrong.cells), wrong.cells.size());
        settle();
        EXPECT_TRUE(hintShown(tutorial().P1)) << "the hint comes back";
        EXPECT_TRUE(tutorial().isActive);
        // A collected chain would have taken the heart away from cell 7.
        EXPECT_EQ(board().allTiles[7]->block->type, Block::Heart) << "the chain was cancelled";
    }

    EXPECT_EQ(chain({11, 12, 13, 8, 7}), 5u);
    EXPECT_FALSE(hintShown(tutorial().P1));
    settle();
    // The second move also has about a second's wait before its hint appears.
    stepSeconds(1.1f);
    ASSERT_TRUE(hintShown(tutorial().P2));
    EXPECT_EQ(tutorial().P2Text->text, "Link 4 fists for a bonus block!");
    EXPECT_EQ(tutorial().allowedCount, 4);
    EXPECT_EQ(tutorial().allowedToSelectTile, board().allTiles[0]);
    EXPECT_EQ(tutorial().allowedToDeselectTile, board().allTiles[3]);
    EXPECT_FALSE(cellIsDimmed(0)) << "the first move's dimming is lifted";
    EXPECT_TRUE(cellIsDimmed(4));
    EXPECT_EQ(rt().prefs().getInt(savedkeys::finishedOnboarding.name, -1), 0)
        << "stored only at the very end";

    EXPECT_EQ(chain({0, 1, 2, 3}), 4u);
    settle();
    step();
    EXPECT_FALSE(tutorial().isActive);
    EXPECT_FALSE(hintShown(tutorial().P2));
    EXPECT_EQ(finishedEvents(), 1);
    EXPECT_EQ(rt().prefs().getInt(savedkeys::finishedOnboarding.name, -1), 1);
    // Two more seconds would be enough for another move to be set up, so an unchanged count shows
    // that the tutorial does not run on.
    stepSeconds(2);
    EXPECT_EQ(finishedEvents(), 1);
}

// The tutorial controller is kept across loads but the cells are not: a reload in the middle (a
// lost fight, say) starts the lesson over on the new board.
TEST_F(OnboardingTest, AReloadInTheMiddleStartsTheTutorialOverOnTheNewBoard) {
    start(0);
    stepSeconds(1);
    // The first move is completed before the reload, so a tutorial that kept its progress would go
    // on with the second one.
    EXPECT_EQ(chain({11, 12, 13, 8, 7}), 5u);
    settle();
    const OnboardingManager* kept = &tutorial();
    rt().loadScene("Runner");
    step();
    ASSERT_TRUE(stepUntil([] { return sim::boardAtRest(); }, 600));
    EXPECT_EQ(&tutorial(), kept);
    EXPECT_TRUE(tutorial().isActive);
    stepSeconds(1.1f);
    ASSERT_TRUE(hintShown(tutorial().P1)) << "the first move again";
    // allTiles now belongs to the new board, so equality proves that the kept controller looked
    // its cells up afresh.
    EXPECT_EQ(tutorial().allowedToSelectTile, board().allTiles[11]);
    EXPECT_EQ(chain({11, 12, 13, 8, 7}), 5u);
    settle();
    stepSeconds(1.1f);
    EXPECT_EQ(chain({0, 1, 2, 3}), 4u);
    settle();
    step();
    EXPECT_FALSE(tutorial().isActive);
    // The first move was made twice, but the lesson was finished once, so one event is expected
    // over both loads.
    EXPECT_EQ(finishedEvents(), 1);
    EXPECT_EQ(rt().prefs().getInt(savedkeys::finishedOnboarding.name, -1), 1);
}

} // namespace
