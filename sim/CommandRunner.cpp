/*
 * Carries out script commands one at a time by queueing pointer or key input, stepping the game in
 * fixed frames, or printing state as a line of JSON. Input is queued before the frame that is to
 * take it in, so a pointer command has been played by the time run() returns. The waiting commands
 * step frame by frame and test a condition after each one. Failed comes only from a cell that
 * cannot be pointed at; a wait that runs out of time is merely noted.
 */
#include "sim/CommandRunner.hpp"

#include "sim/Game.hpp"
#include "sim/StateJson.hpp"

#include <cmath>
#include <ostream>

namespace sim {

// The small subtraction absorbs float error: a quotient of 6.0001 gives 6 frames and not 7, while
// 6.6 still rounds up to 7. Zero seconds gives zero frames.
long framesFor(float seconds) {
    return static_cast<long>(std::ceil(seconds / frameStep - 1e-3f));
}

CommandRunner::CommandRunner(Game& game, std::string scriptName, std::ostream& out, std::ostream& err)
    : game_(game), scriptName_(std::move(scriptName)), out_(out), err_(err) {}

CommandRunner::Outcome CommandRunner::run(const Command& command) {
    using Kind = Command::Kind;
    switch (command.kind) {
    case Kind::Press:
    case Kind::Enter:
        if (!holdPointerOn(command, command.cells.front()))
            return Outcome::Failed;
        frames(1);
        break;
    case Kind::Release:
        // Released where the pointer already is, so letting go does not also move it to another
        // cell.
        pointerAt(game_.runtime().input().pointerPosition(), false);
        frames(1);
        break;
    case Kind::Chain:
        for (const Cell& cell : command.cells) {
            if (!holdPointerOn(command, cell))
                return Outcome::Failed;
            // Each cell gets a frame of its own, so the game sees the pointer on every cell of the
            // chain and not just on the last.
            frames(1);
        }
        pointerAt(game_.runtime().input().pointerPosition(), false);
        frames(1);
        break;
    case Kind::Tap:
        pointerAt(command.screen, true);
        frames(1);
        pointerAt(command.screen, false);
        frames(1);
        break;
    case Kind::Frames:
        frames(command.frames);
        break;
    case Kind::Wait:
        frames(framesFor(command.seconds));
        break;
    case Kind::Settle: {
        // Two calm frames in a row, so a block that stops for one frame between moves does not count.
        int calmFrames = 0;
        framesUntil(command, settleLimitSeconds, "the board did not come to rest", [&] {
            // Rest, busy, rest, rest counts 1, 0, 1, 2, so the wait ends after the fourth frame.
            calmFrames = boardAtRest() ? calmFrames + 1 : 0;
            return calmFrames >= 2;
        });
        break;
    }
    case Kind::SettleFight:
        framesUntil(command, fightLimitSeconds, "the fight did not end",
                    [&] { return !fight_.fightGoesOn(game_.runtime()); });
        break;
    case Kind::UntilSceneLoad: {
        // Taken before the first step, so only a load during this wait ends it.
        const long loads = game_.runtime().sceneLoads();
        framesUntil(command, sceneLoadLimitSeconds, "no scene was loaded",
                    [&] { return game_.runtime().sceneLoads() > loads; });
        break;
    }
    case Kind::State:
        printLine(jsonLine(stateJson(game_)));
        break;
    case Kind::Prefs:
        printLine(jsonLine(prefsJson(game_.runtime().prefs())));
        break;
    case Kind::Key:
        // F9 is the tester's, as in the window: it saves the recent input and takes no frame.
        if (command.key == engine::Key::F9) {
            if (const auto saved = game_.saveRecentInput())
                err_ << "vrel-sim: saved the recent input in " << saved->string() << '\n';
            break;
        }
        game_.runtime().input().queueKey(command.key);
        frames(1);
        break;
    case Kind::Quit:
        return Outcome::Quit;
    }
    // The game's own Quit ends the script as `quit` does; what follows is not played.
    if (game_.runtime().isQuitRequested()) {
        report(command, "the game was quit; the rest of the script is not played");
        return Outcome::Quit;
    }
    return Outcome::Continue;
}

bool CommandRunner::holdPointerOn(const Command& command, Cell cell) {
    const CellOnScreen target = cellOnScreen(game_.runtime(), cell);
    if (!target.position) {
        report(command, target.error);
        return false;
    }
    pointerAt(*target.position, true);
    return true;
}

void CommandRunner::pointerAt(engine::Vec2 screen, bool pressed) {
    game_.runtime().input().queuePointer(screen, pressed);
}

void CommandRunner::frames(long count) {
    for (long i = 0; i < count; ++i)
        game_.frame();
}

// The condition is tested only after a frame, so at least one frame runs even when it already
// holds. A limit of 30 s is 1800 frames of 1/60 s.
template <class Done>
void CommandRunner::framesUntil(const Command& command, int limitSeconds, std::string_view what, Done done) {
    const long limit = framesFor(static_cast<float>(limitSeconds));
    for (long i = 0; i < limit; ++i) {
        game_.frame();
        if (done())
            return;
    }
    report(command, std::string(what) + " within " + std::to_string(limitSeconds) + " s");
}

void CommandRunner::report(const Command& command, std::string_view what) {
    err_ << scriptName_ << ':' << command.line << ": " << what << '\n' << std::flush;
}

void CommandRunner::printLine(const std::string& line) {
    out_ << line << '\n' << std::flush;
}

} // namespace sim
