/*
 * Counts the time without a touch, then has longestChain pick a chain and leads the hand along it.
 * The length of shown_ is the state: at 0 update adds to idle_, above 0 it adds to shownFor_, from
 * which traceHand works out the hand's place. A touch or a failed mayShow takes update back to the
 * start of the wait.
 */
#include "board/BoardHint.hpp"

#include "board/BoardGates.hpp"
#include "board/GridController.hpp"

#include <algorithm>
#include <cmath>

namespace {

constexpr engine::Vec3 pointingUp{0, 0, 0};
constexpr engine::Vec3 pointingDown{0, 0, 180};

bool reachesBottomRow(const BoardChain& chain) {
    return std::any_of(chain.view().begin(), chain.view().end(),
                       [](int cell) { return cell < GridController::columns; });
}

} // namespace

void BoardHint::awake() {
    hide();
}

void BoardHint::update() {
    const GridController* grid = GridController::Instance.get();
    const engine::Input& input = runtime().input();
    if (!grid || input.pointerWentDown() || input.pointerHeld() || !mayShow(*grid)) {
        if (shown_.length > 0)
            hide();
        idle_ = 0;
        return;
    }
    const float dt = runtime().time().deltaTime;
    if (shown_.length > 0) {
        shownFor_ += dt;
        traceHand(*grid);
        return;
    }
    idle_ += dt;
    // idle_ keeps growing while blocks move, so once they rest after a long settling the hint
    // comes without another full wait.
    if (idle_ < idleDelay || !grid->AllBlocksAtRest())
        return;
    const BoardChain chain = longestChain(grid->VisibleBoard());
    if (chain.length == 0) {
        // Nothing to show: the no-move check deals the board anew; look again after another wait.
        idle_ = 0;
        return;
    }
    show(*grid, chain);
}

bool BoardHint::mayShow(const GridController& grid) const {
    return !boardgates::tutorialIsActive() && !boardgates::levelIsOver() && runtime().time().timeScale >= 1 &&
           !grid.playerIsPlaying && grid.selectedBlocks.empty();
}

void BoardHint::show(const GridController& grid, const BoardChain& chain) {
    shown_ = chain;
    shownFor_ = 0;
    // cellMarks needs an entry for each cell a chain can name, as at() throws past the end; an
    // empty entry is skipped.
    for (int cell : shown_.view())
        if (engine::Object* mark = cellMarks.at(cell).get())
            mark->setActive(true);
    if (engine::Object* pointer = hand.get()) {
        pointer->transform.setLocalEulerAngles(reachesBottomRow(chain) ? pointingDown : pointingUp);
        pointer->setActive(true);
    }
    // Places the hand in this same frame, or it would appear where the last hint left it.
    traceHand(grid);
}

void BoardHint::hide() {
    shown_.length = 0;
    for (const engine::Ref<engine::Object>& mark : cellMarks)
        if (mark)
            mark->setActive(false);
    if (hand)
        hand->setActive(false);
}

void BoardHint::traceHand(const GridController& grid) {
    engine::Object* pointer = hand.get();
    if (!pointer)
        return;
    // Rest on the first cell, glide cell by cell to the last, rest there, and start again.
    const float glide = static_cast<float>(shown_.length - 1) / traceCellsPerSecond;
    // Four cells at 3 per second glide for 1 s in a cycle of 2 s. At 1 s, along is (1 - 0.5) x 3 =
    // 1.5, halfway from the second cell to the third.
    const float cycle = traceHold + glide + traceHold;
    const float along =
        std::clamp(std::fmod(shownFor_, cycle) - traceHold, 0.0f, glide) * traceCellsPerSecond;
    // Keeps from + 1 on the chain during the last rest: with four cells along is 3 and from 2.
    // Needs a chain of at least two cells.
    const int from = std::min(static_cast<int>(along), shown_.length - 2);
    const auto cellAt = [&](int step) {
        return grid.allTiles.at(shown_.cells[step])->transform().position();
    };
    pointer->transform.setPosition(
        glm::mix(cellAt(from), cellAt(from + 1), along - static_cast<float>(from)));
}
