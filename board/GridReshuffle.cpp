/*
 * Checks whether the visible blocks still allow a chain and, if they don't, moves them to other
 * tiles. CheckNoMoves passes on to ReshuffleVisibleBlocks, which plans on a snapshot from
 * VisibleBoard and then relinks the live tiles and blocks.
 */
#include "board/BoardMoves.hpp"
#include "board/GridController.hpp"

#include <algorithm>

namespace {

constexpr int columns = BoardSnapshot::columns;

} // namespace

void GridController::CheckNoMoves() {
    // The finger is down: the release that follows schedules the check again.
    if (playerIsPlaying || !selectedBlocks.empty())
        return;
    ReshuffleVisibleBlocks();
}

BoardSnapshot GridController::VisibleBoard() const {
    BoardSnapshot board;
    // Clamped because the level file sets both sizes, while the snapshot's arrays have a fixed
    // extent.
    board.cols = std::clamp(maxCols, 0, BoardSnapshot::columns);
    board.rows = std::clamp(maxRows, 0, BoardSnapshot::visibleRows);
    for (int row = 0; row < board.rows; ++row)
        for (int column = 0; column < board.cols; ++column) {
            // Cells are numbered by the full column count even when the level is narrower: column
            // 3 of row 2 is 3 + 2 * columns.
            const int cell = column + row * columns;
            const Tile& tile = *allTiles.at(cell);
            const Block* block = tile.block.get();
            if (IsNullOrDestroyed(tile.block) || block->isDestroyed || tile.isLocked || tile.isBreakable)
                continue;
            board.kinds[cell] = block->type;
            // Bonus blocks count towards a chain but are marked as not movable.
            board.movable[cell] = block->type != Block::Bonus;
        }
    return board;
}

void GridController::ReshuffleVisibleBlocks() {
    const BoardSnapshot board = VisibleBoard();
    if (hasPossibleChain(board))
        return;

    const std::vector<BlockMove> moves = planReshuffle(board, runtime().random());
    if (moves.empty()) {
        runtime().log().debug("No chain left on the board, and no reshuffle can make one");
        return;
    }
    runtime().log().debug("No chain left on the board, reshuffling");
    // The blocks are gathered before any tile is rewritten. With moves 3 to 5 and 5 to 3, writing
    // tile 5 first would lose the block the second move takes from there.
    std::vector<engine::Ref<Block>> moving;
    moving.reserve(moves.size());
    for (const BlockMove& move : moves)
        moving.push_back(allTiles.at(move.from)->block);
    for (std::size_t i = 0; i < moves.size(); ++i) {
        Block& block = *moving[i];
        Tile& destination = *allTiles.at(moves[i].to);
        destination.block = &block;
        block.tile = &destination;
        block.startPosition = block.transform().position();
        block.targetPosition = destination.transform().position();
        block.timeElapsed = 0;
        block.animator->play(Block::ReshuffleState);
    }
}
