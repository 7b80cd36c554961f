#pragma once

#include <spdlog/common.h>

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sim {

inline constexpr int exitBadArguments = 2;

struct Options {
    std::uint64_t seed = 1;
    std::filesystem::path dataDir;                  // empty: the user's data directory, as the game uses
    std::filesystem::path contentDir;               // empty: found beside the executable
    std::filesystem::path levelsDir;                // empty: the content's own "Levels"
    std::string script = "-";                       // "-" is standard input
    std::filesystem::path checkLevels;              // set: check this level folder and start nothing
    std::filesystem::path checkContent;             // set: check this content folder and start nothing
    std::vector<std::pair<std::string, int>> prefs; // set before the scene starts, in order
    std::filesystem::path record;                   // set: write the run's input and hashes here
    std::filesystem::path replay;                   // set: re-run this recording and start nothing else
    bool noTelemetry = false;                       // the game sends no reports (none in the states)
    spdlog::level::level_enum logLevel = spdlog::level::info; // --log-level, else $SPDLOG_LEVEL
};

// Either options to run with, or the exit code to leave with (0 after --help or --version, 2 after
// a bad argument, with the message already written). Reads $SPDLOG_LEVEL when --log-level is not
// given.
struct ParsedOptions {
    std::optional<Options> options;
    int exitCode = 0;
};

ParsedOptions parseOptions(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

// "KEY=VALUE" with a whole-number value; an error message otherwise.
struct PrefSetting {
    std::optional<std::pair<std::string, int>> setting;
    std::string error;
};
PrefSetting parsePrefSetting(const std::string& text);

} // namespace sim
