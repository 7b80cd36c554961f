#pragma once

#include "sim/Bot.hpp"
#include "sim/BotStrategies.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace sim {

// One run of the balance report: a level file played by one strategy on one seed.
struct RunKey {
    int level = 1;
    Strategy strategy = Strategy::Greedy;
    std::uint64_t seed = 1;
    friend auto operator<=>(const RunKey&, const RunKey&) = default;
};

struct RunResult {
    RunKey key;
    RunStats stats;
    // Set when the run could not be played to an end (the bot stopped or its process died).
    std::string failure;
};

// A run as one JSON line: {"kind":"run","level":3,"strategy":"casual","seed":7,"end":"won",...}.
nlohmann::ordered_json runJson(const RunResult& run);
// Reads a line that runJson wrote; the reason when it is not one.
struct ParsedRun {
    std::optional<RunResult> run;
    std::string error;
};
ParsedRun parseRun(const nlohmann::ordered_json& line);

// What the runs of one level and strategy came to.
struct LevelSummary {
    int level = 1;
    Strategy strategy = Strategy::Greedy;
    int runs = 0;
    int won = 0;                          // runs won within the limits
    int attempts = 0;                     // all attempts of all runs
    int cut = 0;                          // runs a limit ended unwon
    int failed = 0;                       // runs that could not be played to an end
    double winRate = 0;                   // won / attempts: the chance that one attempt is won
    std::optional<double> attemptsToWin;  // mean over the won runs
    std::optional<double> secondsPerWin;  // game seconds of all runs / won
    std::optional<double> chainsPerWin;   // chains of all runs / won
    std::optional<double> healthPerFight; // health the enemies took / fights
    std::optional<double> powerLeft;      // stored blows at the win, mean over the won runs
    std::optional<double> coins;          // coins at the end, mean over the won runs
    double weaponsArmed = 0;              // per run
    double reshuffles = 0;                // per run
};

// Summaries by level, then strategy in the order of allStrategies; the runs in any order.
std::vector<LevelSummary> summarise(const std::vector<RunResult>& runs);
nlohmann::ordered_json summaryJson(const LevelSummary& summary);

// The runs in the order of their keys, then one summary line per level and strategy.
void writeJsonLines(std::ostream& out, std::vector<RunResult> runs);
// A table to read, one row per level and strategy.
void writeTable(std::ostream& out, const std::vector<LevelSummary>& summaries, const PlayLimits& limits);

} // namespace sim
