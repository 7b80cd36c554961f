/*
 * Brings the board to rest after a chain is gone. SettleBoard waits for the straight falls, then
 * in rounds moves blocks diagonally into free visible cells until none is left, and at last
 * schedules the check for remaining moves. CheckNoMovesOnceBuilt does the same waiting and
 * scheduling for a newly built board.
 */
#include "board/BoardGates.hpp"
#include "board/GridController.hpp"

#include <algorithm>

namespace {

constexpr float restCheckDelay = 0.1f;
constexpr float noMovesDelay = 2;
constexpr engine::Vec3 right{1, 0, 0};
constexpr engine::Vec3 left{-1, 0, 0};

} // namespace

void GridController::CheckForDiagonalMoves() {
    startRoutine(SettleBoard());
}

bool GridController::VisibleGridHasEmptyTile() const {
    return std::any_of(visibleTiles.begin(), visibleTiles.end(), [](const engine::Ref<Tile>& cell) {
        // Locked, breakable and isEmpty cells don't count as gaps; SettleBoard goes on as long as
        // this returns true, so counting them would keep it looping.
        return IsNullOrDestroyed(cell->block) && !cell->isLocked && !cell->isBreakable && !cell->isEmpty;
    });
}

bool GridController::AllBlocksAtRest() const {
    return std::none_of(allBlocks.begin(), allBlocks.end(),
                        [](const engine::Ref<Block>& block) { return block && block->isMoving; });
}

engine::Routine GridController::SettleBoard() {
    const auto allAtRest = [this] { return AllBlocksAtRest(); };
    co_await engine::WaitSeconds{restCheckDelay};
    co_await engine::WaitUntil{allAtRest};
    runtime().log().debug("All down, checking diagonal moves");

    // Two blocks can reach the same gap from either side; this keeps the second from being sent to
    // a cell already given away in this round.
    const auto claimed = [this](const engine::Ref<Tile>& cell) {
        return std::find(blocksToMoveDiagonallyDestinations.begin(), blocksToMoveDiagonallyDestinations.end(),
                         cell) != blocksToMoveDiagonallyDestinations.end();
    };
    const auto record = [this](Block& block, const engine::Ref<Tile>& cell) {
        blocksToMoveDiagonally.emplace_back(&block);
        blocksToMoveDiagonallyDestinations.push_back(cell);
    };
    while (VisibleGridHasEmptyTile()) {
        // The most recently created block is visited first and wins a contested cell.
        for (std::size_t i = allBlocks.size(); i-- > 0;) {
            Block* block = allBlocks[i].get();
            if (!block)
                continue;
            engine::Ref<Tile> destination;
            // Right goes before left. A block whose right-hand cell is already claimed stays put
            // for this round; left is tried only when it cannot move right at all.
            if (block->CanMoveDownDiagonally(right, destination)) {
                if (!claimed(destination))
                    record(*block, destination);
            } else if (block->CanMoveDownDiagonally(left, destination) && !claimed(destination)) {
                record(*block, destination);
            }
        }

        // Moves are applied only after every block has been asked, so all of them are judged by
        // the same board. The two lists run in parallel: entry i of one belongs to entry i of the
        // other.
        for (std::size_t i = 0; i < blocksToMoveDiagonally.size(); ++i) {
            Block& block = *blocksToMoveDiagonally[i];
            Tile& destination = *blocksToMoveDiagonallyDestinations[i];
            if (Tile* old = block.tile.get())
                old->block = nullptr;
            block.tile = &destination;
            destination.block = &block;
            block.startPosition = block.transform().position();
            block.targetPosition = destination.transform().position();
        }
        blocksToMoveDiagonally.clear();
        blocksToMoveDiagonallyDestinations.clear();
        blocksInvolvedInDiagonalMove.clear();

        // Each round must come to rest before the gaps are looked at again, since a block that has
        // moved leaves its old cell free.
        co_await engine::WaitSeconds{restCheckDelay};
        co_await engine::WaitUntil{allAtRest};
        playerIsPlaying = false;
    }

    if (!boardgates::tutorialIsActive()) {
        playerIsPlaying = false;
        invoke(CheckNoMovesCall, noMovesDelay);
    }
}

// Waits for the newly created blocks to land, as a check during the fall would judge a board still
// in motion.
engine::Routine GridController::CheckNoMovesOnceBuilt() {
    co_await engine::WaitSeconds{restCheckDelay};
    co_await engine::WaitUntil{[this] { return AllBlocksAtRest(); }};
    // A release made meanwhile schedules the check itself once its chain has settled.
    if (!boardgates::tutorialIsActive() && !playerIsPlaying)
        invoke(CheckNoMovesCall, noMovesDelay);
}
