#pragma once

#include "engine/Random.hpp"
#include "sim/BotStrategies.hpp"
#include "sim/CommandRunner.hpp"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>

namespace sim {

class Game;

// Where a bot gives up: a level that is lost this many times, or an attempt that runs this long in
// game time (a board that never offers a chain, a fight that never ends), ends the run unwon.
struct PlayLimits {
    int attempts = 10;
    float attemptSeconds = 600;
};

// What one run from the level's start to its win (or to a limit) came to.
struct RunStats {
    enum class End { Won, OutOfAttempts, OutOfTime };
    End end = End::OutOfTime;
    int attempts = 0;        // started, the winning one included
    double gameSeconds = 0;  // scaled game time of the whole run, retries and reloads included
    int chains = 0;          // released, all attempts
    int fights = 0;          // enemies engaged, all attempts
    int fightHealthLost = 0; // health the enemies took in those fights
    int powerLeft = 0;       // stored blows at the win
    int coins = 0;           // the coin total at the end (the run starts from none)
    int weaponsArmed = 0;
    int reshuffles = 0;

    bool won() const { return end == End::Won; }
};

// A player that sees the game only through the snapshot the `state` command prints and acts only
// through the script's pointer commands (press, enter, release, chain, tap) and frame steps, as a
// script would. Its own choices draw from a generator of its own, so the game's draws stay as
// they would be under a script.
class Bot {
public:
    Bot(Game& game, Strategy strategy, std::uint64_t seed, std::ostream& err, PlayLimits limits = {});

    // Plays the level the game has started on until it is won, or a limit ends the run.
    RunStats play();

    // Frames between two looks while the board is busy.
    static constexpr long lookEveryFrames = 3;

private:
    // Takes a snapshot and notes what it shows since the last one.
    const nlohmann::ordered_json& look();
    void noteFighter(const nlohmann::ordered_json& fighter);
    void run(Command command);
    void frames(long count);
    long lookFrames();
    void drag(const Chain& chain);
    // Presses one block and lets go: a chain of one, which the board cancels and answers by
    // looking for moves.
    void poke(const BoardView& board);
    void tap(const std::array<float, 2>& screen);
    double now() const;

    Game& game_;
    Strategy strategy_;
    Habits habits_;
    engine::Random random_;
    std::ostream silent_{
        nullptr}; // the runner prints only for `state` and `prefs`, which the bot never sends
    CommandRunner runner_;
    PlayLimits limits_;
    nlohmann::ordered_json state_;
    RunStats stats_;
    std::optional<int> enemy_; // engaged at the last look
    std::optional<int> health_;
    bool armed_ = false;
};

} // namespace sim
