#pragma once

#include "board/BlockKind.hpp"
#include "engine/Object.hpp"

class Tile;

// What the game flow asks of the board and the runner: the tutorial watches the board, the HUD reads
// the track's waypoints and throws the damage numbers, the weapon bar arms the fighter. content/
// connects these to the scene's components. Unconnected (a scene with the flow alone) there is no
// board, no track and no fighter, and each question gets the answer named beside it. Cells travel as
// the board's own opaque handles: the flow keeps them and hands them back, but never looks inside.
namespace flowgates {

struct Gates {
    // The live board, or null while there is none. Unconnected: null, so the tutorial keeps waiting.
    engine::Component* (*liveBoard)();
    // The cell at a flat index of a board from liveBoard(); an index off the board is an
    // out-of-range error. Unconnected: no cell.
    engine::Ref<Tile> (*boardCell)(engine::Component& board, int cell);
    // Dims the block on a cell of the board, or lifts the dimming; an empty cell has nothing to dim.
    // Unconnected: nothing happens.
    void (*dimCell)(engine::Component& board, int cell, bool dim);
    // Whether a chain is being drawn on the board. Unconnected: false.
    bool (*chainIsDrawn)(const engine::Component& board);
    // Whether a cell (null for none) still holds a block that no chain has collected; a collected
    // block stays on its cell, marked, until its explosion has played. Unconnected: false.
    bool (*cellKeepsItsBlock)(const Tile* cell);
    // The kind of the block on a cell of the board; Random when the cell holds none. Unconnected:
    // Random.
    BlockKind::Type (*cellBlockKind)(engine::Component& board, int cell);

    // The holder of the track's first section's waypoints, in the order they are run; connected it is
    // never null, and a missing track or section is a set-up error. Unconnected: null, no track.
    const engine::Object* (*trackWaypoints)();
    // Whether an enemy guards a waypoint (a child of trackWaypoints()); a child that is not a
    // waypoint is a set-up error. Unconnected: false.
    bool (*waypointIsGuarded)(const engine::Object& waypoint);
    // The first section's current waypoint index, where its run stands; a missing track is a set-up
    // error. Unconnected: 0, no run has begun.
    int (*currentWaypointIndex)();
    // Sends a damage number (a fresh copy of the HUD's template) flying with the damage shown; a
    // template that cannot fly is a set-up error. Unconnected: the number stays where it appeared.
    void (*throwDamageNumber)(engine::Object& number, int damage, float force);

    // Shows the name of the weapon the fighter's weapon picker has chosen, if there is a fighter with
    // a picker. Unconnected: nothing happens.
    void (*showWeaponName)();
    // Arms the fighter with its weapon for a fresh series of blows; a missing fighter is a set-up
    // error. Unconnected: nothing happens.
    void (*armFighter)();
};

// Replaces every gate at once; a null pointer leaves that one unconnected.
void connect(const Gates& gates);

engine::Component* liveBoard();
engine::Ref<Tile> boardCell(engine::Component& board, int cell);
void dimCell(engine::Component& board, int cell, bool dim);
bool chainIsDrawn(const engine::Component& board);
bool cellKeepsItsBlock(const Tile* cell);
BlockKind::Type cellBlockKind(engine::Component& board, int cell);

const engine::Object* trackWaypoints();
bool waypointIsGuarded(const engine::Object& waypoint);
int currentWaypointIndex();
void throwDamageNumber(engine::Object& number, int damage, float force);

void showWeaponName();
void armFighter();

} // namespace flowgates
