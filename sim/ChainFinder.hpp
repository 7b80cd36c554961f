#pragma once

#include "sim/BoardView.hpp"

#include <vector>

namespace engine {
class Random;
}

namespace sim {

// A chain as a finger draws it: flat cell indices, the first pressed, the last released on.
using Chain = std::vector<int>;

// Which kinds a search may return, as the kind the chain takes (a chain of a kind may hold bonus
// blocks; one of bonus blocks only is never legal).
struct KindFilter {
    bool fist = true, fistDown = true, heart = true, kick = true;
    static KindFilter any() { return {}; }
    static KindFilter attacks() { return {true, true, false, true}; }
    static KindFilter hearts() { return {false, false, true, false}; }
    bool admits(ChainKind kind) const;
};

// Finds chains the board would collect, by its rules as the snapshot shows them: every block is
// touchable and used once; each lies closer than the detection distance to the one before (cells
// are one unit apart, so 1.5 admits the eight around); each is of the chain's kind or a bonus
// block, the chain's kind being that of its first block that is not a bonus; at least two blocks,
// one of them not a bonus; and during the tutorial it starts, ends and counts as the lesson says.
class ChainFinder {
public:
    explicit ChainFinder(const BoardView& board);

    bool isLegal(const Chain& chain) const;
    // The kind a legal chain takes.
    ChainKind kindOf(const Chain& chain) const;

    // The longest legal chain whose kind the filter admits; empty when there is none. Ties go to
    // the chain found first, starting from the lowest cell index. Very open boards are searched
    // within a fixed budget, so the answer is then long but maybe not the longest.
    Chain longest(KindFilter filter) const;

    // Scanning from the top visible row down, each row left to right: from the first start cell that
    // has a chain of at least `minLength` blocks, the first such chain found trying neighbours in
    // that scan order, then dragged on from its last block onto the first fitting neighbour in the
    // same order while there is one.
    Chain firstSeen(int minLength) const;

    // Any legal chain: a random start, then random fitting steps, stopping after each step from
    // the second block on with probability one half. Empty when the board has no legal chain.
    Chain random(engine::Random& random) const;

private:
    struct Search;

    bool fits(ChainKind chainKind, int cell) const;
    // The kind a chain has after `cell` joins a chain of `chainKind` (Bonus: none yet).
    ChainKind kindAfter(ChainKind chainKind, int cell) const;
    bool mayStart(int cell) const;
    bool lessonAccepts(const Chain& chain) const;

    const BoardView& board_;
    std::vector<std::vector<int>> near_;     // per cell, the cells within reach, in index order
    std::vector<std::vector<int>> nearScan_; // the same in scan order
    std::vector<int> scanOrder_;             // cells from the top row down, left to right
};

} // namespace sim
