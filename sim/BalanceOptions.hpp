#pragma once

#include "sim/BotStrategies.hpp"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace sim {

// `vrel-sim --balance ...` or `vrel-sim --merge FILES...`: the bot players' report on the levels.
struct BalanceOptions {
    std::filesystem::path contentDir; // empty: found beside the executable
    std::filesystem::path levelsDir;  // empty: the content's own "Levels"
    std::uint64_t firstSeed = 1;
    std::uint64_t lastSeed = 50;
    std::vector<Strategy> strategies{Strategy::Greedy, Strategy::Casual};
    int jobs = 0; // 0: one per core
    int shardIndex = 1;
    int shardCount = 1;
    std::vector<std::filesystem::path> merge; // set: join these outputs instead of playing
    std::filesystem::path plot;               // set: draw the curve into this SVG file
};

// The arguments ask for the balance report rather than a script run.
bool asksForBalance(int argc, const char* const* argv);

// Options to run with, or the exit code to leave with (0 after --help, 2 after a bad argument,
// with the message already written).
struct ParsedBalanceOptions {
    std::optional<BalanceOptions> options;
    int exitCode = 0;
};
ParsedBalanceOptions parseBalanceOptions(int argc, const char* const* argv, std::ostream& out,
                                         std::ostream& err);

} // namespace sim
