#pragma once

#include "engine/Runtime.hpp"

// A board built from the engine's parts alone, as a program without the game's content would
// build one: cells with colliders, a block template with every face the board switches between,
// blockers, the chain line, the collect marks and a camera that takes the pointer.
namespace boardalone {

inline constexpr int cellLayer = 9;

void buildBoard(engine::Runtime& runtime);

} // namespace boardalone
