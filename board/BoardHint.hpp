#pragma once

#include "board/BoardMoves.hpp"
#include "engine/Runtime.hpp"

#include <span>
#include <vector>

class GridController;

// Shows a player who has begun no chain for a while one chain the board offers: the longest the
// no-move check's finder sees, traced by the tutorial's hand while its blocks pulse. Any touch
// hides it. Lives beside the board's GridController.
class BoardHint : public engine::Component {
public:
    // Seconds of game time without a touch before the hint shows; a paused game counts none. The
    // count starts over whenever a hint may not be shown: while the tutorial runs, a finishing
    // blow's slow motion lasts, the level is over, or a chain is drawn or still resolving.
    float idleDelay = 6;
    // The hand; its origin is the fingertip, which traces the chain. On a chain that reaches the
    // bottom row it is turned to point down from above, so that the screen's edge cannot cut it.
    engine::Ref<engine::Object> hand;
    // One pulsing mark per visible cell, at the cell's flat index.
    std::vector<engine::Ref<engine::Object>> cellMarks;
    // The hand rests on the first and on the last cell, and moves between cells at this speed.
    float traceHold = 0.5f;
    float traceCellsPerSecond = 3;

    // The cells of the chain on show, first pressed first; empty while no hint is up.
    std::span<const int> hintedCells() const { return shown_.view(); }

protected:
    void awake() override;
    // Once per frame, after input, in game time.
    void update() override;

private:
    bool mayShow(const GridController& grid) const;
    void show(const GridController& grid, const BoardChain& chain);
    void hide();
    void traceHand(const GridController& grid);

    BoardChain shown_;
    float idle_ = 0;
    float shownFor_ = 0;
};
