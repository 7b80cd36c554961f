#pragma once

#include "app/PointerChange.hpp"
#include "engine/Input.hpp"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace app {

// Pointer events and key presses by frame, for runs without a person (checks under a virtual
// display, the benchmark). One event per line: "<frame> press|move|release <x> <y>", with x and y
// as fractions of the game view (0..1, origin bottom left) so a script works at any window size,
// or "<frame> key <NAME>" with a key name as engine::keyNamed reads it. Blank lines and lines
// starting with '#' are skipped.
struct ScriptedPointer {
    using Kind = PointerChange::Kind;
    long frame;
    Kind kind;
    glm::vec2 position; // fraction of the game view
};

struct ScriptedKey {
    long frame;
    engine::Key key;
};

struct InputScript {
    std::vector<ScriptedPointer> events; // in frame order
    std::vector<ScriptedKey> keys;       // in frame order
    std::string error;                   // names the line of the first fault; no events then
};

InputScript parseInputScript(std::string_view text, std::string_view sourceName);
InputScript loadInputScript(const std::filesystem::path& file);

} // namespace app
