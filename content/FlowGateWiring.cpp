/*
 * Implements the calls that the flow code makes into the board and the runner, and hands them over
 * as a table of plain functions. Each function looks up its target through a singleton or an
 * argument at the moment of the call and keeps nothing between calls. Some treat an absent target
 * as a normal case, while others throw a SetupError because the scene was built wrongly.
 */
#include "content/GateWiring.hpp"

#include "board/GridController.hpp"
#include "flow/FlowGates.hpp"
#include "runner/VrelCharacter.hpp"
#include "runner/VrelFlyOff.hpp"
#include "runner/VrelLevelGenerator.hpp"
#include "runner/VrelRandomObject.hpp"
#include "runner/VrelSection.hpp"
#include "runner/VrelWaypoint.hpp"

namespace content {

namespace {

// The board handed to the tutorial is always the one liveBoard() gave it.
GridController& grid(engine::Component& board) {
    // The cast is unchecked, so passing any other component here is undefined behaviour.
    return static_cast<GridController&>(board);
}

const GridController& grid(const engine::Component& board) {
    return static_cast<const GridController&>(board);
}

// A cell outside the board makes at() throw; a negative one turns into a huge index and ends the
// same way.
Tile& cellOf(engine::Component& board, int cell) {
    return *grid(board).allTiles.at(static_cast<std::size_t>(cell));
}

// The front section is read anew on each call, so waypoints and index belong to whichever section
// is first at that moment.
VrelSection& firstSection() {
    auto& sections = Vrelmont::VrelLevelGenerator::Instance->levelSections;
    if (sections.empty())
        throw engine::SetupError("the track has no section");
    return *sections.front();
}

engine::Component* liveBoard() {
    return GridController::Instance.get();
}

engine::Ref<Tile> boardCell(engine::Component& board, int cell) {
    return grid(board).allTiles.at(static_cast<std::size_t>(cell));
}

void dimCell(engine::Component& board, int cell, bool dim) {
    // An empty cell has nothing to dim and is skipped.
    if (Block* block = cellOf(board, cell).block.get())
        dim ? block->GreyOut() : block->ResetGreyOut();
}

bool chainIsDrawn(const engine::Component& board) {
    return !grid(board).selectedBlocks.empty();
}

// False for a null tile, for an empty one, and for one whose block is already marked destroyed.
bool cellKeepsItsBlock(const Tile* cell) {
    const Block* block = cell ? cell->block.get() : nullptr;
    return block && !block->isDestroyed;
}

BlockKind::Type cellBlockKind(engine::Component& board, int cell) {
    const Block* block = cellOf(board, cell).block.get();
    // An empty cell answers Random, so a caller cannot tell it from a block of that type.
    return block ? block->type : BlockKind::Random;
}

const engine::Object* trackWaypoints() {
    return &*firstSection().waypointsHolder;
}

bool waypointIsGuarded(const engine::Object& child) {
    auto* waypoint = child.get<VrelWaypoint>();
    if (!waypoint)
        throw engine::SetupError("waypoint \"" + child.name + "\" has no VrelWaypoint");
    // Having no enemy is a normal answer, unlike lacking the component, which throws above.
    return static_cast<bool>(waypoint->enemy);
}

int currentWaypointIndex() {
    return firstSection().waypointIndex;
}

void throwDamageNumber(engine::Object& number, int damage, float force) {
    auto* flyOff = number.get<Vrelmont::VrelFlyOff>();
    if (!flyOff)
        throw engine::SetupError("the damage number template has no VrelFlyOff");
    flyOff->Throw(damage, force);
}

// Does nothing when the fighter, its weapon object or the picker is absent; armFighter, by
// contrast, requires a fighter.
void showWeaponName() {
    auto* fighter = Vrelmont::VrelCharacter::Instance.get();
    if (fighter && fighter->weaponObject)
        if (auto* picker = fighter->weaponObject->get<Vrelmont::VrelRandomObject>())
            picker->ShowWeaponName();
}

void armFighter() {
    Vrelmont::VrelCharacter& fighter = *Vrelmont::VrelCharacter::Instance;
    // Cleared first, so SetWeapon already sees the weapon as unused.
    fighter.weaponUsed = false;
    fighter.SetWeapon(true);
}

} // namespace

void connectFlowGates() {
    // Designated initializers must follow the order in which the gates are declared, so a new gate
    // goes in at its matching place.
    flowgates::connect({
        .liveBoard = liveBoard,
        .boardCell = boardCell,
        .dimCell = dimCell,
        .chainIsDrawn = chainIsDrawn,
        .cellKeepsItsBlock = cellKeepsItsBlock,
        .cellBlockKind = cellBlockKind,
        .trackWaypoints = trackWaypoints,
        .waypointIsGuarded = waypointIsGuarded,
        .currentWaypointIndex = currentWaypointIndex,
        .throwDamageNumber = throwDamageNumber,
        .showWeaponName = showWeaponName,
        .armFighter = armFighter,
    });
}

} // namespace content
