/*
 * Searches a board for chains a finger could draw. The constructor works out once which cells
 * reach each other, and the queries walk those lists, mostly through the depth-first Search.
 * ChainKind::Bonus doubles as "no kind yet": a chain starts out with it, anything fits it, and the
 * first other block settles the kind. The finder keeps a reference to the board, which must
 * outlive it and stay unchanged, since the reach lists aren't rebuilt.
 */
#include "sim/ChainFinder.hpp"

#include "engine/Random.hpp"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {

// Node visits one search may make. A board of few kinds can hold more paths than any player
// would weigh; within this budget a search still finds a long chain, and stays under a millisecond.
constexpr long searchBudget = 20000;

} // namespace

bool KindFilter::admits(ChainKind kind) const {
    switch (kind) {
    case ChainKind::Fist:
        return fist;
    case ChainKind::FistDown:
        return fistDown;
    case ChainKind::Heart:
        return heart;
    case ChainKind::Kick:
        return kick;
    case ChainKind::Bonus:
        // A path still of kind Bonus holds bonus blocks only; refusing it here keeps such paths
        // out of every search result.
        return false;
    }
    return false;
}

// A depth-first walk over the chains from one start, keeping the longest one `accept` takes.
struct ChainFinder::Search {
    const ChainFinder& finder;
    // Its order decides which neighbour is tried first, and so which of several equally long
    // chains wins.
    const std::vector<std::vector<int>>& near;
    KindFilter filter;
    std::size_t enough; // a chain this long ends the search
    // Paths aren't grown past this length.
    std::size_t deepest;
    // Spent by each call of grow, and shared by all starts tried with the same Search.
    long budget = searchBudget;
    Chain path;
    std::vector<char> used;
    Chain best;

    Search(const ChainFinder& f, const std::vector<std::vector<int>>& reach, KindFilter kinds,
           std::size_t stopAt)
        : finder(f), near(reach), filter(kinds), enough(stopAt), used(f.board_.cells.size(), 0) {
        // A negative count is raised to 0 first, as the cast would turn it into a huge length.
        deepest = finder.board_.lesson ? static_cast<std::size_t>(std::max(finder.board_.lesson->count, 0))
                                       : finder.board_.cells.size();
    }

    bool done() const { return best.size() >= enough || budget <= 0; }

    // The start must have passed mayStart, since kindAfter reads its kind unchecked. The mark is
    // cleared again so that the next start may use this cell, while best and budget carry over.
    void from(int start) {
        path.assign(1, start);
        used[start] = 1;
        grow(finder.kindAfter(ChainKind::Bonus, start));
        used[start] = 0;
    }

    void grow(ChainKind kind) {
        --budget;
        // Only a strictly longer path replaces best, so ties stay with the first found. This comes
        // before the depth test, so that a path of exactly the lesson's length is still recorded.
        if (path.size() > best.size() && path.size() >= 2 && filter.admits(kind) &&
            finder.lessonAccepts(path))
            best = path;
        if (done() || path.size() >= deepest)
            return;
        for (int next : near[path.back()]) {
            if (used[next] || !finder.fits(kind, next))
                continue;
            path.push_back(next);
            used[next] = 1;
            // The kind is passed by value, so stepping back also restores the kind the chain had
            // before this cell.
            grow(finder.kindAfter(kind, next));
            used[next] = 0;
            path.pop_back();
            // Checked after the cell is taken back, so path and used are in order even when the
            // search stops early.
            if (done())
                return;
        }
    }
};

ChainFinder::ChainFinder(const BoardView& board) : board_(board), near_(board.cells.size()) {
    const int count = static_cast<int>(board.cells.size());
    for (int a = 0; a < count; ++a)
        for (int b = 0; b < count; ++b) {
            // Columns and rows are compared, not flat indices: cells 4 and 5 are four columns
            // apart and don't touch, while 0 and 6 are about 1.41 apart and do at a distance of
            // 1.5.
            const float dx = static_cast<float>(BoardView::columnOf(a) - BoardView::columnOf(b));
            const float dy = static_cast<float>(BoardView::rowOf(a) - BoardView::rowOf(b));
            if (a != b && std::sqrt(dx * dx + dy * dy) < board.detectionDistance)
                near_[a].push_back(b);
        }
    for (int cell = 0; cell < count; ++cell)
        scanOrder_.push_back(cell);
    // The highest row number is the top. The sorts are stable, so cells of one row keep their left
    // to right order: ten cells are scanned 5 to 9, then 0 to 4.
    const auto higherRowFirst = [](int a, int b) { return BoardView::rowOf(a) > BoardView::rowOf(b); };
    std::stable_sort(scanOrder_.begin(), scanOrder_.end(), higherRowFirst);
    nearScan_ = near_;
    for (std::vector<int>& cells : nearScan_)
        std::stable_sort(cells.begin(), cells.end(), higherRowFirst);
}

// A bonus block fits any chain, and any known kind fits a chain that has none yet. The cell must
// be a valid index.
bool ChainFinder::fits(ChainKind chainKind, int cell) const {
    const BoardView::Cell& at = board_.cells[cell];
    if (!at.touchable || !at.kind)
        return false;
    return *at.kind == ChainKind::Bonus || chainKind == ChainKind::Bonus || *at.kind == chainKind;
}

// The cell must hold a known kind, which fits ensures. Bonus, Bonus, Heart, Bonus gives the kinds
// Bonus, Bonus, Heart, Heart.
ChainKind ChainFinder::kindAfter(ChainKind chainKind, int cell) const {
    return chainKind == ChainKind::Bonus ? *board_.cells[cell].kind : chainKind;
}

bool ChainFinder::mayStart(int cell) const {
    // Asking with Bonus leaves only the test for a touchable block of known kind.
    if (!fits(ChainKind::Bonus, cell))
        return false;
    return !board_.lesson || board_.lesson->start == cell;
}

// The chain must not be empty. A lesson without a start or an end accepts nothing, because an
// empty optional equals no cell.
bool ChainFinder::lessonAccepts(const Chain& chain) const {
    if (!board_.lesson)
        return true;
    const BoardView::Lesson& lesson = *board_.lesson;
    return lesson.start == chain.front() && lesson.end == chain.back() &&
           static_cast<int>(chain.size()) == lesson.count;
}

bool ChainFinder::isLegal(const Chain& chain) const {
    const int count = static_cast<int>(board_.cells.size());
    if (chain.size() < 2)
        return false;
    std::vector<char> used(board_.cells.size(), 0);
    ChainKind kind = ChainKind::Bonus;
    for (std::size_t i = 0; i < chain.size(); ++i) {
        const int cell = chain[i];
        // The range test comes first because the lookups after it index with the cell.
        if (cell < 0 || cell >= count || used[cell] || !fits(kind, cell))
            return false;
        if (i > 0 && std::find(near_[chain[i - 1]].begin(), near_[chain[i - 1]].end(), cell) ==
                         near_[chain[i - 1]].end())
            return false;
        used[cell] = 1;
        kind = kindAfter(kind, cell);
    }
    // A kind still Bonus at the end means that no block settled it.
    return kind != ChainKind::Bonus && mayStart(chain.front()) && lessonAccepts(chain);
}

// Doesn't check the chain; an empty one, or one of bonus blocks only, gives Bonus.
ChainKind ChainFinder::kindOf(const Chain& chain) const {
    ChainKind kind = ChainKind::Bonus;
    for (int cell : chain)
        kind = kindAfter(kind, cell);
    return kind;
}

Chain ChainFinder::longest(KindFilter filter) const {
    // No chain can be longer than the blocks of its kind and the bonus blocks together.
    std::size_t bonuses = 0;
    std::size_t mostOfOneKind = 0;
    for (ChainKind kind : {ChainKind::Fist, ChainKind::FistDown, ChainKind::Heart, ChainKind::Kick}) {
        if (!filter.admits(kind))
            continue;
        // With 4 Fist, 6 Heart and 2 Bonus blocks and every kind admitted, the bound is 6 + 2 = 8,
        // and a chain of 8 ends the search at once.
        mostOfOneKind = std::max<std::size_t>(
            mostOfOneKind,
            std::count_if(board_.cells.begin(), board_.cells.end(),
                          [&](const BoardView::Cell& c) { return c.touchable && c.kind == kind; }));
    }
    bonuses = std::count_if(board_.cells.begin(), board_.cells.end(), [](const BoardView::Cell& c) {
        return c.touchable && c.kind == ChainKind::Bonus;
    });
    // One Search serves all starts, so a start that uses up the budget leaves none for those after
    // it.
    Search search(*this, near_, filter, mostOfOneKind + bonuses);
    for (int start = 0; start < static_cast<int>(board_.cells.size()) && !search.done(); ++start)
        if (mayStart(start))
            search.from(start);
    return search.best;
}

Chain ChainFinder::firstSeen(int minLength) const {
    for (int start : scanOrder_) {
        if (!mayStart(start))
            continue;
        // A new Search for each start gives each the full budget. It stops at the first chain long
        // enough, which can exceed minLength when the path opens with several bonus blocks.
        Search search(*this, nearScan_, KindFilter::any(), static_cast<std::size_t>(minLength));
        search.from(start);
        Chain chain = search.best;
        // best may hold a chain that is legal but too short, such as two blocks when three are
        // wanted.
        if (static_cast<int>(chain.size()) < minLength)
            continue;
        // This chain already has the lesson's exact length and end; dragging on would break both.
        if (board_.lesson)
            return chain;
        std::vector<char> used(board_.cells.size(), 0);
        for (int cell : chain)
            used[cell] = 1;
        ChainKind kind = kindOf(chain);
        // Each step scans again from the top row and is never taken back. The loop ends because
        // every step uses up a cell.
        for (bool stepped = true; stepped;) {
            stepped = false;
            for (int next : scanOrder_) {
                const auto& reach = near_[chain.back()];
                if (used[next] || !fits(kind, next) ||
                    std::find(reach.begin(), reach.end(), next) == reach.end())
                    continue;
                chain.push_back(next);
                used[next] = 1;
                kind = kindAfter(kind, next);
                stepped = true;
                break;
            }
        }
        return chain;
    }
    return {};
}

Chain ChainFinder::random(engine::Random& random) const {
    // A random walk could miss the lesson's end or length, while the search returns only chains
    // that meet them.
    if (board_.lesson)
        return longest(KindFilter::any());
    std::vector<int> starts;
    for (int cell = 0; cell < static_cast<int>(board_.cells.size()); ++cell) {
        if (!mayStart(cell))
            continue;
        // Keeps just the starts from which some chain was found, so the draw below can't land on
        // an isolated block.
        Search search(*this, near_, KindFilter::any(), 2);
        search.from(cell);
        if (!search.best.empty())
            starts.push_back(cell);
    }
    if (starts.empty())
        return {};
    const int start = starts[random.range(0, static_cast<int>(starts.size()))];
    Chain chain{start};
    std::vector<char> used(board_.cells.size(), 0);
    used[start] = 1;
    ChainKind kind = kindAfter(ChainKind::Bonus, start);
    std::vector<int> steps;
    for (;;) {
        steps.clear();
        for (int next : near_[chain.back()])
            if (!used[next] && fits(kind, next))
                steps.push_back(next);
        if (steps.empty())
            break;
        const int next = steps[random.range(0, static_cast<int>(steps.size()))];
        chain.push_back(next);
        used[next] = 1;
        kind = kindAfter(kind, next);
        // While the chain is bonus blocks only it has to go on, and no number is drawn. From a
        // Fist, the walk stops at two blocks half the time and at three a quarter of the time, if
        // it isn't stuck sooner.
        if (kind != ChainKind::Bonus && random.value() < 0.5f)
            break;
    }
    // Steps were taken only onto unused, fitting cells within reach, so what can still fail is a
    // chain of bonus blocks only.
    if (isLegal(chain))
        return chain;
    // The walk ran into a corner of bonus blocks: take a chain that this start surely has.
    Search search(*this, near_, KindFilter::any(), 2);
    // The same search put this start on the list and it draws nothing, so it finds that chain
    // again.
    search.from(start);
    return search.best;
}

} // namespace sim
