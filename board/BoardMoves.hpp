#pragma once

#include "engine/Random.hpp"

#include <array>
#include <cstddef>
#include <span>
#include <vector>

// The visible board as the no-move check sees it, within the size line's bounds.
struct BoardSnapshot {
    static constexpr int columns = 5;
    static constexpr int visibleRows = 4;
    static constexpr int cellCount = columns * visibleRows;
    static constexpr int noBlock = -1;

    int cols = 0, rows = 0;                // bounds from the size line, clamped to the visible board
    std::array<int, cellCount> kinds;      // Block::Type of the usable block on each cell, or noBlock
    std::array<bool, cellCount> movable{}; // an ordinary block that the reshuffle may move

    BoardSnapshot() { kinds.fill(noBlock); }
    bool inBounds(int column, int row) const {
        return column >= 0 && column < cols && row >= 0 && row < rows;
    }
};

// A chain as a finger would draw it: cells by flat index, the first pressed first. Fixed storage,
// so that finding one allocates nothing.
struct BoardChain {
    std::array<int, BoardSnapshot::cellCount> cells{};
    int length = 0;

    std::span<const int> view() const { return {cells.data(), static_cast<std::size_t>(length)}; }
};

// One block going to another cell; cells by flat index (column + row x 5).
struct BlockMove {
    int from;
    int to;
};

// True when two 8-neighbouring blocks can start a chain: two of the same ordinary kind, or a bonus
// block beside an ordinary one. Two bonus blocks alone do not count: such a chain is cancelled.
bool hasPossibleChain(const BoardSnapshot& board);

// The longest chain the board would collect: each block 8-neighbouring the one before, each of the
// chain's kind or a bonus block (the chain taking the kind of its first ordinary block), at least
// two blocks, one of them ordinary. Ties go to the chain found first, starting from the lowest cell
// and trying neighbours in index order. A board of few kinds holds more paths than are worth
// weighing, so a search that runs out of its fixed budget gives the longest it has seen. Length 0
// when the board offers no chain, exactly when hasPossibleChain is false.
BoardChain longestChain(const BoardSnapshot& board);

// Deals the movable blocks out again over their own cells so that the board offers at least one
// chain. Empty when no arrangement can (no two movable blocks of one kind on neighbouring cells and
// no bonus block beside a movable one).
std::vector<BlockMove> planReshuffle(const BoardSnapshot& board, engine::Random& random);
