#pragma once

#include "app/PointerChange.hpp"
#include "engine/Random.hpp"

#include <cstddef>
#include <vector>

namespace engine {
class Runtime;
}

namespace app {

// The built-in player of `vrel --bench`: plays whatever level is on as the simulator's greedy bot
// does, from what a player sees, through the pointer alone. It links the longest chain (hearts when
// the fighter is low, attacks in a fight), drags it one cell a frame, presses the weapon button
// when it comes up, and taps a block when the board offers no chain, so that it is reshuffled.
// Each change it makes is logged at debug level as a line of an input script ("Bench input: ..."),
// so the same play can be fed to another build with --script.
class BenchPlayer {
public:
    BenchPlayer();

    // Before each frame: hands the game at most one pointer change.
    void play(engine::Runtime& runtime);

    long chainsLinked() const { return chains_; }

    // Frames between two looks at the board while nothing is to be done.
    static constexpr long lookEveryFrames = 3;

private:
    void send(engine::Runtime& runtime, const PointerChange& change);
    void plan(engine::Runtime& runtime);

    engine::Random random_{1};
    std::vector<PointerChange> steps_; // still to send, one a frame
    std::size_t next_ = 0;
    long resting_ = 0;
    bool mayTap_ = true;
    bool mayPoke_ = true;
    long chains_ = 0;
};

} // namespace app
