#include "flow/OnboardingManager.hpp"

#include "board/GridController.hpp"
#include "engine/Singleton.hpp"
#include "feedback/EventManager.hpp"

namespace {

// A cell without a block has nothing to dim.
void dimCells(GridController& board, const std::vector<int>& cells, bool dim) {
    for (int index : cells)
        if (Block* block = board.allTiles.at(static_cast<std::size_t>(index))->block.get())
            dim ? block->GreyOut() : block->ResetGreyOut();
}

} // namespace

void OnboardingManager::awake() {
    if (!engine::claimSingleton(Instance, *this)) {
        runtime().destroy(object());
        return;
    }
    runtime().keepAcrossLoads(object());
}

void OnboardingManager::start() {
    if (runtime().prefs().getInt(finishedKey, 0) == 0)
        startRoutine(Onboarding());
}

void OnboardingManager::ActivatePart1() {
    startRoutine(Onboarding());
}

engine::Routine OnboardingManager::Onboarding() {
    for (;;) {
        isActive = true;
        if (!GridController::Instance)
            co_await engine::WaitUntil{[] { return static_cast<bool>(GridController::Instance); }};
        engine::Ref<GridController> board = GridController::Instance;
        // No cell is allowed yet, so every press of this second is ignored.
        co_await engine::WaitSeconds{1};
        co_await startRoutine(PlayMove(board, 0));
        if (board)
            co_await engine::WaitSeconds{1};
        co_await startRoutine(PlayMove(board, 1));
        if (board)
            break;
        allowedToSelectTile = nullptr;
        allowedToDeselectTile = nullptr;
        allowedCount = 0;
    }
    isActive = false;
    if (EventManager::_instance)
        EventManager::_instance->LogOnboardingFinishedEvent();
    runtime().prefs().setInt(finishedKey, 1);
}

engine::Routine OnboardingManager::PlayMove(engine::Ref<GridController> board, std::size_t moveIndex) {
    if (!board)
        co_return;
    const Move& move = moves[moveIndex];
    engine::Ref<engine::Object> hint = moveIndex == 0 ? P1 : P2;
    const std::vector<int>& dimmed = moveIndex == 0 ? toGreyOut1 : toGreyOut2;
    allowedToSelectTile = board->allTiles.at(static_cast<std::size_t>(move.beginCell));
    allowedToDeselectTile = board->allTiles.at(static_cast<std::size_t>(move.endCell));
    allowedCount = move.length;
    dimCells(*board, dimmed, true);
    for (;;) {
        hint->setActive(true);
        co_await engine::WaitUntil{[&board] { return !board || !board->selectedBlocks.empty(); }};
        hint->setActive(false);
        // Released: the chain was collected or cancelled.
        co_await engine::WaitUntil{[&board] { return !board || board->selectedBlocks.empty(); }};
        if (!board)
            co_return;
        // A collected chain's blocks are marked destroyed and stay on their cells until the
        // explosion has played; a cancelled one's are only unmarked. No block left means collected.
        Block* end = allowedToDeselectTile ? allowedToDeselectTile->block.get() : nullptr;
        if (!end || end->isDestroyed)
            break;
    }
    dimCells(*board, dimmed, false);
}
