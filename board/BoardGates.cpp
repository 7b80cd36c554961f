/*
 * Passes the board's questions and notices on to function pointers in one table that the whole
 * namespace shares, and gives a fixed answer itself where a pointer is null. connect fills the
 * table; until it runs, each call gets that fixed answer, so callers need no check of their own.
 */
#include "board/BoardGates.hpp"

namespace boardgates {

namespace {

// The member initialisers of Gates leave each pointer null here, so calls made before connect are
// allowed.
Gates connected;

} // namespace

void connect(const Gates& gates) {
    // Copies the whole table: the caller's Gates may be a temporary, and a pointer it leaves null
    // drops one connected earlier.
    connected = gates;
}

bool levelIsOver() {
    // The pointer is tested first; && stops at null, so the call is not made through it.
    return connected.levelIsOver && connected.levelIsOver();
}

bool tutorialIsActive() {
    return connected.tutorialIsActive && connected.tutorialIsActive();
}

const Tile* tutorialStartTile() {
    return connected.tutorialStartTile ? connected.tutorialStartTile() : nullptr;
}

const Tile* tutorialEndTile() {
    return connected.tutorialEndTile ? connected.tutorialEndTile() : nullptr;
}

int tutorialChainLength() {
    return connected.tutorialChainLength ? connected.tutorialChainLength() : 0;
}

std::optional<int> levelFileId() {
    return connected.levelFileId ? connected.levelFileId() : std::nullopt;
}

void setLevelFileId(int levelFileId) {
    if (connected.setLevelFileId)
        connected.setLevelFileId(levelFileId);
}

std::optional<LevelAttempt> levelAttempt() {
    return connected.levelAttempt ? connected.levelAttempt() : std::nullopt;
}

std::vector<std::string> trackFaults(int levelFileId) {
    return connected.trackFaults ? connected.trackFaults(levelFileId) : std::vector<std::string>{};
}

void sectionsLineReached(int sections) {
    if (connected.sectionsLineReached)
        connected.sectionsLineReached(sections);
}

void setLevelLabel(std::string_view text) {
    if (connected.setLevelLabel)
        connected.setLevelLabel(text);
}

void refreshCoins() {
    if (connected.refreshCoins)
        connected.refreshCoins();
}

bool startRunAtFirstWaypoint() {
    return connected.startRunAtFirstWaypoint && connected.startRunAtFirstWaypoint();
}

void chainPiecesSent(int count) {
    if (connected.chainPiecesSent)
        connected.chainPiecesSent(count);
}

void chainCollected(BlockKind::Type kind, int count, float multiplier) {
    if (connected.chainCollected)
        connected.chainCollected(kind, count, multiplier);
}

void attackPieceArrived() {
    if (connected.attackPieceArrived)
        connected.attackPieceArrived();
}

void healthPieceArrived() {
    if (connected.healthPieceArrived)
        connected.healthPieceArrived();
}

} // namespace boardgates
