#pragma once

#include "engine/Input.hpp"

#include <glm/glm.hpp>

namespace app {

// One change of the game's single pointer, in game view pixels (origin bottom left).
struct PointerChange {
    enum class Kind { Press, Move, Release };
    Kind kind;
    glm::vec2 position;
};

// Hands the change to the game, whether it came from a person or a script.
void send(engine::Input& input, const PointerChange& change);

} // namespace app
