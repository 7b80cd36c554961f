/*
 * Sets the board up and makes the objects that stand on it. start builds the grid before it sizes
 * the working lists and fills the labels. CreateCell turns one level code into a blocker, a cover,
 * a block or nothing, and the Create methods record the result on the cell in allTiles, at column
 * + row x 5, so that cell must exist before they are called.
 */
#include "board/GridController.hpp"

#include "board/BlockKinds.hpp"
#include "board/BoardGates.hpp"
#include "engine/Singleton.hpp"
#include "engine/TextFormat.hpp"
#include "game/SavedKeys.hpp"

#include <optional>
#include <string>

GridController::GridController() {
    // Kinds without a colour key are left out; if two rows share a key, emplace keeps the first
    // row's colour.
    for (const blockkinds::Row& kind : blockkinds::all())
        if (!kind.colorKey.empty())
            dictColors.emplace(kind.colorKey, kind.chainColor);
}

std::span<const engine::NamedCall> GridController::namedCalls() const {
    // Static because the returned span only points at the array, which must outlive the call.
    static const engine::NamedCall calls[] = {
        {CheckNoMovesCall, &engine::callMember<&GridController::CheckNoMoves>}};
    return calls;
}

void GridController::awake() {
    // A board that cannot claim Instance removes its whole scene object, not just this component.
    if (!engine::claimSingleton(Instance, *this))
        runtime().destroy(object());
}

void GridController::start() {
    CreateGrid();
    // A chain, or a settling, takes in at most every block on the board: room for that, so playing
    // never grows these lists.
    selectedBlocks.reserve(allTiles.size());
    blocksToMoveDiagonally.reserve(allTiles.size());
    blocksInvolvedInDiagonalMove.reserve(allTiles.size());
    blocksToMoveDiagonallyDestinations.reserve(allTiles.size());
    linePoints_.reserve(allTiles.size() + 1);
    if (polyline)
        polyline->reserve(allTiles.size() + 1);
    std::string label;
    // With the label "LEVEL {}" and a saved level of 4 this gives "LEVEL 4"; with nothing saved
    // the key's default is used.
    engine::formatNumber(label, levelLabel,
                         runtime().prefs().getInt(savedkeys::level.name, savedkeys::level.defaultValue));
    boardgates::setLevelLabel(label);
    boardgates::refreshCoins();
}

void GridController::CreateBlock(int row, int col, Block::Type type, int bonusValue) {
    engine::Object* created = runtime().instantiate(blockTemplate, &*blocksContainer);
    created->transform.localPosition = engine::Vec3(col, row, 0);
    auto* block = created->get<Block>();
    if (!block)
        throw engine::SetupError("the block template has no Block component");
    block->SetShape(type, bonusValue);
    allBlocks.emplace_back(block);
    Tile& cell = *allTiles.at(col + row * columns);
    // Block and cell point at each other, and both links must be set together. Row 2, column 3 is
    // cell 13, at local position (3, 2, 0).
    block->tile = &cell;
    cell.block = block;
}

void GridController::CreateBlocker(int row, int col) {
    engine::Object* created = runtime().instantiate(blockerTemplate, &*blockersContainer);
    created->transform.localPosition = engine::Vec3(col, row, 0);
    // The lock on the cell is the only record of a blocker; its object goes into no list here.
    allTiles.at(col + row * columns)->isLocked = true;
}

void GridController::CreateBreakable(int row, int col, int health) {
    engine::Object* created = runtime().instantiate(breakableBlockTemplate, &*breakableContainer);
    created->transform.localPosition = engine::Vec3(col, row, 0);
    auto* cover = created->get<BreakableBlock>();
    if (!cover)
        throw engine::SetupError("the cover template has no BreakableBlock component");
    breakableBlocks.emplace_back(cover);
    Tile& cell = *allTiles.at(col + row * columns);
    cell.isBreakable = true;
    // The health is kept on the cell, not on the cover's component.
    cell.blockHealth = health;
}

void GridController::PopulateHiddenTiles() {
    for (int column = 0; column < columns; ++column) {
        // Fills cells 20 to 24, all five columns even when the level is narrower.
        CreateBlock(hiddenRow, column, Block::Random, 2);
        allTiles.at(hiddenRow * columns + column)->alreadyPopulated = true;
    }
}

void GridController::HideGrid() {
    gridAnimator->play(HideGridState);
}

void GridController::CreateCell(int row, int col, int code) {
    switch (code) {
    // Both codes close the cell with a blocker, so NONE does not mean an open cell.
    case Tile::NONE:
    case Tile::Locked:
        CreateBlocker(row, col);
        break;
    case Tile::BLOCK:
        CreateBreakable(row, col, 2);
        break;
    case Tile::SOLIDBLOCK:
        CreateBreakable(row, col, 1);
        break;
    default:
        // A code that places no block leaves the cell open.
        if (const std::optional<blockkinds::Placed> placed = blockkinds::placedBy(code))
            CreateBlock(row, col, placed->kind, placed->bonusValue);
        break;
    }
}
