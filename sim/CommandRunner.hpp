#pragma once

#include "sim/Probes.hpp"
#include "sim/Script.hpp"

#include <iosfwd>
#include <string>

namespace sim {

class Game;

// Plays script commands against a running game. Every printed line is flushed at once, so a program
// on the other end of a pipe sees each answer before it sends the next command.
class CommandRunner {
public:
    enum class Outcome { Continue, Quit, Failed };

    CommandRunner(Game& game, std::string scriptName, std::ostream& out, std::ostream& err);

    // Failed: the command could not be carried out (the scene lacks what it needs); the reason has
    // been written to `err`.
    Outcome run(const Command& command);

    // The waits give up after this much time (the script goes on; a note goes to `err`).
    static constexpr int settleLimitSeconds = 30;
    static constexpr int fightLimitSeconds = 60;
    static constexpr int sceneLoadLimitSeconds = 30;

private:
    // Presses, or moves the held pointer, onto the cell; false when the scene cannot show it.
    bool holdPointerOn(const Command& command, Cell cell);
    void pointerAt(engine::Vec2 screen, bool pressed);
    void frames(long count);
    // Steps frames until `done` holds after one, or notes on `err` that the limit ran out first.
    template <class Done>
    void framesUntil(const Command& command, int limitSeconds, std::string_view what, Done done);
    void report(const Command& command, std::string_view what);
    void printLine(const std::string& line);

    Game& game_;
    std::string scriptName_;
    std::ostream& out_;
    std::ostream& err_;
    FightProbe fight_;
};

// The fixed-step frames that make up `seconds`, rounded up, but never up by float error alone.
// `seconds` lies in 0 to longestWaitSeconds, as the script reader makes sure.
long framesFor(float seconds);

} // namespace sim
