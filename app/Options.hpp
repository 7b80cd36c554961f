#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>

#include <glm/glm.hpp>
#include <spdlog/common.h>

namespace app {

// What the command line asks of the game.
struct Options {
    bool fullscreen = false;
    bool windowed = false;
    std::optional<glm::ivec2> size; // window coordinates
    std::filesystem::path dataDir;
    std::filesystem::path contentDir;
    std::optional<std::uint64_t> seed;
    bool mute = false;
    bool noTelemetry = false;         // write no reports this run (the saved setting is untouched)
    std::filesystem::path screenshot; // empty: play normally; its folder exists
    int frames = 0;                   // frames to run before the screenshot or for the benchmark
    std::filesystem::path script;     // pointer events by frame (for checks under a virtual display)
    bool bench = false;
    std::filesystem::path record;                             // write the run's input and state hashes here
    std::filesystem::path replay;                             // re-run this recording instead of taking input
    spdlog::level::level_enum logLevel = spdlog::level::info; // --log-level, else $SPDLOG_LEVEL
};

struct ParsedOptions {
    std::optional<Options> options; // none: exit with exitCode (help, version or a bad flag)
    int exitCode = 0;
};

inline constexpr int badUsageExitCode = 2;
inline constexpr int defaultScreenshotFrames = 120;
// Half a minute of play: long enough on level 16 for several fights.
inline constexpr int defaultBenchFrames = 1800;

// Help and version go to `out`, a bad flag's message (with a pointer to --help) to `err`. Reads
// $SPDLOG_LEVEL when --log-level is not given.
ParsedOptions parseOptions(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

} // namespace app
