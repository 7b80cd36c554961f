#pragma once

#include "sim/BalanceReport.hpp"

#include <filesystem>
#include <iosfwd>
#include <vector>

namespace sim {

// Every level id × seed × strategy, in the order of their keys.
std::vector<RunKey> allRuns(const std::vector<int>& levels, std::uint64_t firstSeed, std::uint64_t lastSeed,
                            const std::vector<Strategy>& strategies);

// Slice `index` (from 1) of `count`: every count-th run, so each slice holds a share of every level.
std::vector<RunKey> shardOf(const std::vector<RunKey>& runs, int index, int count);

// Plays one run in this process: a fresh game on the level, with the tutorial done, preferences in
// a temp folder of its own that is removed after.
RunResult playRun(const RunKey& key, const std::filesystem::path& contentRoot, const PlayLimits& limits = {});

// Plays the runs, at most `jobs` at once, each in a child process of its own: the game keeps its
// components in process-wide singletons, so one process holds one game. A run whose process dies
// comes back as failed, with the reason.
std::vector<RunResult> playRuns(const std::vector<RunKey>& runs, const std::filesystem::path& contentRoot,
                                int jobs);

// Reads the run lines of files that --balance wrote, skipping their summary lines. Empty, with a
// message on `err`, when a line is neither, or a run appears twice.
struct MergedRuns {
    std::vector<RunResult> runs;
    bool ok = false;
};
MergedRuns readRuns(const std::vector<std::filesystem::path>& files, std::ostream& err);

// `vrel-sim --balance ...` and `vrel-sim --merge ...`.
int runBalance(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

} // namespace sim
