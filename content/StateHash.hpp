#pragma once

#include <cstdint>

namespace engine {
class Runtime;
}

namespace content {

// A hash of the game's state after a frame: the clocks and the random generator, the level, every
// board cell and its block, the chain being drawn, the fighter, the enemies and the weapon bar.
// Two runs that hash alike after a frame played alike up to it, whichever program ran them.
std::uint64_t stateHash(engine::Runtime& runtime);

} // namespace content
