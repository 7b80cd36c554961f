#pragma once

#include "engine/Input.hpp"
#include "engine/Math.hpp"

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

// A board cell in board coordinates: column 0 to 4 from the left, row 0 to 4 from the bottom.
struct Cell {
    int column = 0;
    int row = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};

// One line of a simulator script.
struct Command {
    enum class Kind {
        Press,          // press C R
        Enter,          // enter C R
        Release,        // release
        Chain,          // chain C R C R ...
        Tap,            // tap X Y (screen pixels)
        Frames,         // frames N
        Wait,           // wait S (seconds)
        Settle,         // settle
        SettleFight,    // settle-fight
        UntilSceneLoad, // until-scene-load
        State,          // state
        Prefs,          // prefs
        Key,            // key NAME
        Quit            // quit
    };

    Kind kind = Kind::Quit;
    int line = 0;
    std::vector<Cell> cells;               // Press and Enter: one cell; Chain: the path in order
    long frames = 0;                       // Frames
    float seconds = 0;                     // Wait
    engine::Vec2 screen{0};                // Tap
    engine::Key key = engine::Key::Escape; // Key
};

// The longest a single `wait` or `frames` may run: one hour of game time at 60 frames a second.
// Anything longer is a typing mistake that would hold a run (or CI) for good.
inline constexpr int longestWaitSeconds = 3600;
inline constexpr long longestWaitFrames = longestWaitSeconds * 60L;

struct ScriptError {
    int line = 0;
    std::string what;
};

// What one script line holds: a command, nothing (blank or comment only), or a fault.
struct ParsedLine {
    std::optional<Command> command;
    std::optional<ScriptError> error;
};

// `#` starts a comment; words are separated by white space.
ParsedLine parseScriptLine(std::string_view text, int line);

// Reads a script one line at a time, so commands can run as they arrive on standard input.
class ScriptReader {
public:
    explicit ScriptReader(std::istream& in) : in_(in) {}

    // The next command or fault; an empty result at the end of the input.
    ParsedLine next();

private:
    std::istream& in_;
    int line_ = 0;
};

// A whole script read ahead, so that a fault anywhere stops it before anything runs.
struct Script {
    std::vector<Command> commands;
    std::vector<ScriptError> errors;
};
Script readScript(std::istream& in);

} // namespace sim
