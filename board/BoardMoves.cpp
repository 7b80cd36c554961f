/*
 * Judges a snapshot of the board without touching the scene: whether it offers a chain, which is
 * the longest, and how to deal its blocks anew. The quick test looks at neighbouring pairs only,
 * the longest chain comes from a depth-first search with a step budget, and the reshuffle uses the
 * quick test to decide whether its random deal must be corrected. Results are flat cell indices,
 * which the caller applies to the real blocks.
 */
#include "board/BoardMoves.hpp"

#include "board/Block.hpp"

#include <algorithm>
#include <utility>

namespace {

// The stride of a flat index stays 5 even on a board whose cols is smaller.
constexpr int columns = BoardSnapshot::columns;

bool canLink(int a, int b) {
    if (a == BoardSnapshot::noBlock || b == BoardSnapshot::noBlock)
        return false;
    // With at least one bonus block in the pair, the two are equal only when both are bonus
    // blocks, the pair that does not count.
    if (a == Block::Bonus || b == Block::Bonus)
        return a != b;
    return a == b;
}

// Pairs of 8-neighbouring cells within the bounds, each pair once.
template <class F> void forEachNeighbourPair(const BoardSnapshot& board, F&& visit) {
    // Half of the eight directions: right, and the three in the row above. The other four are met
    // from the neighbour's side, which is what keeps a pair from coming twice.
    static constexpr std::pair<int, int> forward[] = {{1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    for (int row = 0; row < board.rows; ++row)
        for (int column = 0; column < board.cols; ++column)
            for (auto [dc, dr] : forward)
                if (board.inBounds(column + dc, row + dr))
                    visit(column + row * columns, column + dc + (row + dr) * columns);
}

// Steps one search may take. A board of one or two kinds holds millions of paths; within this
// budget the search still finds a long chain, well under a millisecond.
constexpr long searchBudget = 20000;

// The kind a chain of `chainKind` has once a block of `kind` joins it; Bonus: none yet.
int kindAfter(int chainKind, int kind) {
    return chainKind == Block::Bonus ? kind : chainKind;
}

bool joins(int chainKind, int kind) {
    if (kind == BoardSnapshot::noBlock)
        return false;
    return kind == Block::Bonus || chainKind == Block::Bonus || kind == chainKind;
}

// No chain can hold more blocks than those of its kind and the bonus blocks together.
int longestPossible(const BoardSnapshot& board) {
    std::array<int, Block::Bonus + 1> counts{};
    for (int kind : board.kinds)
        if (kind >= 0 && kind <= Block::Bonus)
            ++counts[kind];
    const int bonuses = counts[Block::Bonus];
    // Cleared so that the bonus blocks are not counted twice: 4 of one kind, 3 of another and 2
    // bonus blocks give 4 + 2 = 6.
    counts[Block::Bonus] = 0;
    return *std::max_element(counts.begin(), counts.end()) + bonuses;
}

// A depth-first walk over the chains, keeping the longest.
struct ChainSearch {
    const BoardSnapshot& board;
    // An upper bound on the length; a chain that reaches it cannot be beaten, so the search ends
    // early.
    int enough;
    long budget = searchBudget;
    BoardChain path;
    BoardChain best;
    std::array<bool, BoardSnapshot::cellCount> used{};

    bool done() const { return best.length >= enough || budget <= 0; }

    // The start cell must hold a block. Its mark in used is taken back afterwards, so the next
    // start finds all cells free.
    void from(int start) {
        path.cells[0] = start;
        path.length = 1;
        used[start] = true;
        grow(board.kinds[start]);
        used[start] = false;
    }

    void grow(int chainKind) {
        --budget;
        // The strict comparison keeps the first of equally long chains. A path still of kind Bonus
        // has no ordinary block yet, so it may grow but is not kept.
        if (path.length > best.length && path.length >= 2 && chainKind != Block::Bonus)
            best = path;
        const int head = path.cells[path.length - 1];
        // done() stands in both loop conditions so that a spent budget or a full-length chain ends
        // the loops at each depth of the recursion.
        for (int dr = -1; dr <= 1 && !done(); ++dr)
            for (int dc = -1; dc <= 1 && !done(); ++dc) {
                const int column = head % columns + dc, row = head / columns + dr;
                if ((dc == 0 && dr == 0) || !board.inBounds(column, row))
                    continue;
                const int next = column + row * columns;
                const int kind = board.kinds[next];
                if (used[next] || !joins(chainKind, kind))
                    continue;
                path.cells[path.length++] = next;
                used[next] = true;
                grow(kindAfter(chainKind, kind));
                // Undoes the step before the next neighbour is tried; best is a copy and keeps its
                // cells.
                used[next] = false;
                --path.length;
            }
    }
};

} // namespace

BoardChain longestChain(const BoardSnapshot& board) {
    ChainSearch search{board, longestPossible(board)};
    for (int row = 0; row < board.rows && !search.done(); ++row)
        for (int column = 0; column < board.cols && !search.done(); ++column) {
            const int cell = column + row * columns;
            if (board.kinds[cell] != BoardSnapshot::noBlock)
                search.from(cell);
        }
    return search.best;
}

bool hasPossibleChain(const BoardSnapshot& board) {
    bool found = false;
    forEachNeighbourPair(board,
                         [&](int a, int b) { found = found || canLink(board.kinds[a], board.kinds[b]); });
    return found;
}

std::vector<BlockMove> planReshuffle(const BoardSnapshot& board, engine::Random& random) {
    std::vector<int> cells;
    for (int cell = 0; cell < BoardSnapshot::cellCount; ++cell)
        if (board.movable[cell])
            cells.push_back(cell);
    // source[k]: the cell whose block goes to cells[k].
    std::vector<int> source = cells;
    // Walks down from the last slot, swapping each with a random slot at or before it, so each
    // block stays in the list exactly once.
    for (std::size_t i = source.size(); i > 1; --i)
        std::swap(source[i - 1], source[static_cast<std::size_t>(random.range(0, static_cast<int>(i)))]);

    // Reads source anew at each call. Cells outside the movable ones keep their kinds, so a chain
    // may also come from blocks that stay.
    const auto arranged = [&] {
        BoardSnapshot result = board;
        for (std::size_t k = 0; k < cells.size(); ++k)
            result.kinds[cells[k]] = board.kinds[source[k]];
        return result;
    };
    if (!hasPossibleChain(arranged())) {
        // Chance gave no chain: put two blocks of one kind side by side.
        std::vector<std::pair<int, int>> places;
        forEachNeighbourPair(board, [&](int a, int b) {
            if (board.movable[a] && board.movable[b])
                places.emplace_back(a, b);
        });
        std::vector<std::pair<int, int>> twins;
        for (std::size_t i = 0; i < cells.size(); ++i)
            for (std::size_t j = i + 1; j < cells.size(); ++j)
                if (board.kinds[cells[i]] == board.kinds[cells[j]])
                    twins.emplace_back(cells[i], cells[j]);
        // Without two neighbouring movable cells or two movable blocks of one kind, the random
        // deal is dropped as well.
        if (places.empty() || twins.empty())
            return {};
        const auto [placeA, placeB] =
            places[static_cast<std::size_t>(random.range(0, static_cast<int>(places.size())))];
        const auto [twinA, twinB] =
            twins[static_cast<std::size_t>(random.range(0, static_cast<int>(twins.size())))];
        const auto slotOf = [&](int cell) {
            return static_cast<std::size_t>(std::find(cells.begin(), cells.end(), cell) - cells.begin());
        };
        const auto holderOf = [&](int block) {
            return static_cast<std::size_t>(std::find(source.begin(), source.end(), block) - source.begin());
        };
        // With cells 0 to 3, source {2, 0, 3, 1}, twins 0 and 3 and places 0 and 1, this swap
        // gives {0, 2, 3, 1} and the next {0, 3, 2, 1}. The holder of twinB must be looked up
        // after this swap, which may have moved it.
        std::swap(source[holderOf(twinA)], source[slotOf(placeA)]);
        std::swap(source[holderOf(twinB)], source[slotOf(placeB)]);
    }

    std::vector<BlockMove> moves;
    // Blocks that stay get no move. Each from is a cell of the board before the deal, so the moves
    // belong together: applied one by one, they could pick up a block that has just arrived.
    for (std::size_t k = 0; k < cells.size(); ++k)
        if (source[k] != cells[k])
            moves.push_back({source[k], cells[k]});
    return moves;
}
