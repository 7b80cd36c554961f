/*
 * Runs the first-launch tutorial as a coroutine that publishes which cells may begin and end a
 * chain and then waits for the board to change. Onboarding() plays the two moves in turn through
 * PlayMove() and looks at its board reference afterwards: a board that is still there means
 * success, a lost one means another round. The finished key is written only after a successful
 * round, and start() launches nothing once that key is set.
 */
#include "flow/OnboardingManager.hpp"

#include "engine/Singleton.hpp"
#include "feedback/EventManager.hpp"
#include "flow/FlowGates.hpp"
#include "game/SavedKeys.hpp"

namespace {

void dimCells(engine::Component& board, const std::vector<int>& cells, bool dim) {
    for (int index : cells)
        flowgates::dimCell(board, index, dim);
}

} // namespace

void OnboardingManager::awake() {
    if (!engine::claimSingleton(Instance, *this)) {
        runtime().destroy(object());
        return;
    }
    // The routine has to outlive a scene load to start over on the new board, so its object is
    // kept.
    runtime().keepAcrossLoads(object());
}

void OnboardingManager::start() {
    const SavedKey& finished = savedkeys::finishedOnboarding;
    if (runtime().prefs().getInt(finished.name, finished.defaultValue) == 0)
        startRoutine(Onboarding());
}

void OnboardingManager::ActivatePart1() {
    startRoutine(Onboarding());
}

engine::Routine OnboardingManager::Onboarding() {
    for (;;) {
        isActive = true;
        if (!flowgates::liveBoard())
            co_await engine::WaitUntil{[] { return flowgates::liveBoard() != nullptr; }};
        engine::Ref<engine::Component> board = flowgates::liveBoard();
        // No cell is allowed yet, so every press of this second is ignored.
        co_await engine::WaitSeconds{1};
        co_await startRoutine(PlayMove(board, 0));
        if (board)
            co_await engine::WaitSeconds{1};
        // If the board was lost during the first move, this call returns at once and control drops
        // through to the reset without a further pause.
        co_await startRoutine(PlayMove(board, 1));
        if (board)
            break;
        // These gates named cells of the lost board; clearing them restores the state in which no
        // cell is allowed.
        allowedToSelectTile = nullptr;
        allowedToDeselectTile = nullptr;
        allowedCount = 0;
    }
    isActive = false;
    if (EventManager::_instance)
        EventManager::_instance->LogOnboardingFinishedEvent();
    runtime().prefs().setInt(savedkeys::finishedOnboarding.name, 1);
}

engine::Routine OnboardingManager::PlayMove(engine::Ref<engine::Component> board, std::size_t moveIndex) {
    if (!board)
        co_return;
    const Move& move = moves[moveIndex];
    engine::Ref<engine::Object> hint = moveIndex == 0 ? P1 : P2;
    const std::vector<int>& dimmed = moveIndex == 0 ? toGreyOut1 : toGreyOut2;
    // Move 0 allows a chain from cell 11 to cell 7 with a length of 5, move 1 one from cell 0 to
    // cell 3 with a length of 4.
    allowedToSelectTile = flowgates::boardCell(*board, move.beginCell);
    allowedToDeselectTile = flowgates::boardCell(*board, move.endCell);
    allowedCount = move.length;
    if (moveIndex == 1)
        NameTheKind(*board, move);
    dimCells(*board, dimmed, true);
    // Each pass is one try: the hint shows until a chain is drawn, hides while it is held, and
    // returns if the chain was cancelled.
    for (;;) {
        hint->setActive(true);
        // Capturing `board` by reference works across the waits because a coroutine's parameters
        // live in its own frame.
        co_await engine::WaitUntil{[&board] { return !board || flowgates::chainIsDrawn(*board); }};
        hint->setActive(false);
        // Released: the chain was collected or cancelled.
        co_await engine::WaitUntil{[&board] { return !board || !flowgates::chainIsDrawn(*board); }};
        if (!board)
            co_return;
        // A cancelled chain leaves its blocks where they were; a collected one does not.
        if (!flowgates::cellKeepsItsBlock(allowedToDeselectTile.get()))
            break;
    }
    // Reached only after a collected chain; a lost board has left above, and its cells need no
    // restoring.
    dimCells(*board, dimmed, false);
}

void OnboardingManager::NameTheKind(engine::Component& board, const Move& move) {
    // The cast turns a negative kind into a huge index, so the one upper-bound test below refuses
    // it too.
    const auto kind = static_cast<std::size_t>(flowgates::cellBlockKind(board, move.beginCell));
    if (P2Text && kind < P2TextByKind.size() && !P2TextByKind[kind].empty())
        P2Text->text = P2TextByKind[kind];
}
