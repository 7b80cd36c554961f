/*
 * Passes the game flow's questions and commands to the board and the runner through one
 * replaceable table of function pointers. Each wrapper tests its own pointer first: without a
 * gate, a question returns a fixed default and a command does nothing. Because the pointers are
 * tested singly, a table may be connected in part.
 */
#include "flow/FlowGates.hpp"

namespace flowgates {

namespace {

// Value-initialised to null pointers, so the wrappers already give their defaults before connect
// runs.
Gates connected{};

} // namespace

void connect(const Gates& gates) {
    connected = gates;
}

engine::Component* liveBoard() {
    return connected.liveBoard ? connected.liveBoard() : nullptr;
}

engine::Ref<Tile> boardCell(engine::Component& board, int cell) {
    return connected.boardCell ? connected.boardCell(board, cell) : nullptr;
}

void dimCell(engine::Component& board, int cell, bool dim) {
    if (connected.dimCell)
        connected.dimCell(board, cell, dim);
}

bool chainIsDrawn(const engine::Component& board) {
    // False has two meanings here: no gate is connected, or the connected gate answered no.
    return connected.chainIsDrawn && connected.chainIsDrawn(board);
}

// The pointer is handed on unread, null included, so the connected function has to accept null.
bool cellKeepsItsBlock(const Tile* cell) {
    return connected.cellKeepsItsBlock && connected.cellKeepsItsBlock(cell);
}

BlockKind::Type cellBlockKind(engine::Component& board, int cell) {
    return connected.cellBlockKind ? connected.cellBlockKind(board, cell) : BlockKind::Random;
}

const engine::Object* trackWaypoints() {
    return connected.trackWaypoints ? connected.trackWaypoints() : nullptr;
}

bool waypointIsGuarded(const engine::Object& waypoint) {
    return connected.waypointIsGuarded && connected.waypointIsGuarded(waypoint);
}

int currentWaypointIndex() {
    return connected.currentWaypointIndex ? connected.currentWaypointIndex() : 0;
}

void throwDamageNumber(engine::Object& number, int damage, float force) {
    if (connected.throwDamageNumber)
        connected.throwDamageNumber(number, damage, force);
}

void showWeaponName() {
    if (connected.showWeaponName)
        connected.showWeaponName();
}

void armFighter() {
    if (connected.armFighter)
        connected.armFighter();
}

} // namespace flowgates
