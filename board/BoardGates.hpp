#pragma once

#include "board/BlockKind.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Tile;

// What the board asks of the game flow, the tutorial, the track and the fighter, in the board's own
// words. content/ connects these to the scene's components; a board that nothing is connected to (a
// board-only test scene) gets the answer each line gives for "unconnected": no level end, no
// tutorial, no track, no fighter, level file 1.
namespace boardgates {

// The level being started: its number and which attempt at it this is.
struct LevelAttempt {
    int level;
    int attempt;
};

struct Gates {
    // Is the level won or lost? Unconnected: never.
    bool (*levelIsOver)() = nullptr;
    // Is the tutorial running? Unconnected: no tutorial.
    bool (*tutorialIsActive)() = nullptr;
    // While the tutorial runs: the one cell its chain may begin on, the cell it must end on and its
    // length. Unconnected: no cell, length 0.
    const Tile* (*tutorialStartTile)() = nullptr;
    const Tile* (*tutorialEndTile)() = nullptr;
    int (*tutorialChainLength)() = nullptr;
    // The level file the game plays. Unconnected: none chosen, and the board plays file 1.
    std::optional<int> (*levelFileId)() = nullptr;
    // The played level file fell back to another. Unconnected: nothing to tell.
    void (*setLevelFileId)(int levelFileId) = nullptr;
    // The level and attempt that the built board starts. Unconnected: none.
    std::optional<LevelAttempt> (*levelAttempt)() = nullptr;
    // What keeps the track of a level file from being built. Unconnected: nothing, as no track is built.
    std::vector<std::string> (*trackFaults)(int levelFileId) = nullptr;
    // The level's line of sections was read: the level has that many, and its track is built now.
    // Unconnected: nothing happens.
    void (*sectionsLineReached)(int sections) = nullptr;
    // Shows the level's label ("LEVEL 4"). Unconnected: nothing happens.
    void (*setLevelLabel)(std::string_view text) = nullptr;
    // Shows the saved coin total anew. Unconnected: nothing happens.
    void (*refreshCoins)() = nullptr;
    // Sets the fighter running if it stands at the first waypoint of a section; false, doing nothing,
    // while there is no built track, so that the board can ask again once there is. Unconnected: false.
    bool (*startRunAtFirstWaypoint)() = nullptr;
    // A released chain of `count` blocks sends its pieces off; the fighter waits for them before it
    // strikes. Unconnected: nothing happens.
    void (*chainPiecesSent)(int count) = nullptr;
    // A chain of `count` blocks of `kind` was collected, its bonus blocks giving `multiplier` (1 with
    // none). Unconnected: nothing happens.
    void (*chainCollected)(BlockKind::Type kind, int count, float multiplier) = nullptr;
    // A collected piece reached the attack mark, or the health mark. Unconnected: nothing happens.
    void (*attackPieceArrived)() = nullptr;
    void (*healthPieceArrived)() = nullptr;
};

// Replaces every gate; a gate left null gives its unconnected answer.
void connect(const Gates& gates);

bool levelIsOver();
bool tutorialIsActive();
const Tile* tutorialStartTile();
const Tile* tutorialEndTile();
int tutorialChainLength();
std::optional<int> levelFileId();
void setLevelFileId(int levelFileId);
std::optional<LevelAttempt> levelAttempt();
std::vector<std::string> trackFaults(int levelFileId);
void sectionsLineReached(int sections);
void setLevelLabel(std::string_view text);
void refreshCoins();
bool startRunAtFirstWaypoint();
void chainPiecesSent(int count);
void chainCollected(BlockKind::Type kind, int count, float multiplier);
void attackPieceArrived();
void healthPieceArrived();

} // namespace boardgates
