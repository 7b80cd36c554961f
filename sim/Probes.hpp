#pragma once

#include "engine/Math.hpp"
#include "sim/Script.hpp"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Runtime;
}
namespace Vrelmont {
class VrelEnemy;
}

namespace sim {

// Where a board cell shows on screen, through the camera tagged "GridCamera"; or why it cannot be
// found.
struct CellOnScreen {
    std::optional<engine::Vec2> position;
    std::string error;
};
CellOnScreen cellOnScreen(engine::Runtime& runtime, Cell cell);

// The board rests: it is built, no chain is being resolved (its blocks are marked destroyed until
// they are removed), no block moves, no visible cell waits for a block, and the release has been
// answered. During the tutorial the board keeps `playerIsPlaying` set on purpose, so it is not
// asked for there.
bool boardAtRest();

// Reads the scene's enemies into a list kept between calls, so a long wait allocates once.
class FightProbe {
public:
    // An enemy is engaged while in combat and alive; a finished level ends every fight.
    bool fightGoesOn(engine::Runtime& runtime);

private:
    std::vector<Vrelmont::VrelEnemy*> enemies_;
};

} // namespace sim
