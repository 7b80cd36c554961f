/*
 * Refills generating cells each frame and turns presses and drags on the other cells into TryAdd
 * calls on the shared GridController. Both pointer gates need an unlocked cell with a block that
 * is not destroyed.
 */
#include "board/Tile.hpp"

#include "board/BoardGates.hpp"
#include "board/GridController.hpp"
#include "engine/Runtime.hpp"

void Tile::update() {
    if (!autoGenerating || !alreadyPopulated || !GridController::IsNullOrDestroyed(block))
        return;
    if (GridController* board = GridController::Instance.get()) {
        const engine::Vec3 cell = transform().localPosition;
        // The cell's local y is its row and x its column, rounded because positions are floating
        // point.
        board->CreateBlock(engine::roundHalfEven(cell.y), engine::roundHalfEven(cell.x), Block::Random, 2);
    }
}

void Tile::onPointerDown() {
    if (isLocked || autoGenerating)
        return;
    if (boardgates::tutorialIsActive() && boardgates::tutorialStartTile() != this)
        return;
    if (!block || block->isDestroyed)
        return;
    GridController::Instance->TryAdd(*block);
}

void Tile::onPointerEnter() {
    if (isLocked || autoGenerating)
        return;
    // During the tutorial a chain can only begin with a press.
    if (boardgates::tutorialIsActive() && GridController::Instance->selectedBlocks.empty())
        return;
    // Entering without the pointer held down is mere hovering.
    if (!block || !runtime().input().pointerHeld() || boardgates::levelIsOver() || block->isDestroyed)
        return;
    GridController::Instance->TryAdd(*block);
}
