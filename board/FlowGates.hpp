#pragma once

class Tile;

// What the board reads of the game flow. In a scene without the level controller or the tutorial
// (a board-only test scene) the level is never over and no tutorial runs.
namespace flowgates {

bool tutorialIsActive();
bool levelIsOver();
// The tutorial's restriction on where a chain may begin; none outside the tutorial.
const Tile* tutorialStartTile();

} // namespace flowgates
