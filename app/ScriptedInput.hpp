#pragma once

#include "app/InputScript.hpp"
#include "engine/Input.hpp"

#include <cstddef>

#include <glm/glm.hpp>

namespace app {

// Plays an input script into the game, each event on its frame and placed in the game view as the
// view is then. Without a script it plays nothing.
class ScriptedInput {
public:
    ScriptedInput() = default;
    // A script with a fault is a bad command line: throws std::invalid_argument naming its line.
    explicit ScriptedInput(InputScript script);

    // Sends every event due by `frame` that has not been sent yet, oldest first.
    void play(long frame, glm::vec2 viewSize, engine::Input& input);

private:
    InputScript script_;
    std::size_t next_ = 0;
    std::size_t nextKey_ = 0;
};

} // namespace app
