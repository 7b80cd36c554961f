/*
 * Turns the command line into an Options value, or into an exit code with the message already
 * written. CLI11 runs the check functions on the raw text while parsing, and an empty string from
 * them means the value is accepted. What CLI11 does not judge itself, the --pref texts and the log
 * level, is kept as text and examined after the parse, so these errors appear only once the rest
 * of the command line is in order.
 */
#include "sim/Options.hpp"

#include "engine/Input.hpp"
#include "engine/LogLevel.hpp"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdlib>
#include <limits>
#include <ostream>

namespace sim {

namespace {

// CLI11 alone reads "-1" into an unsigned seed as 2^64 - 1; only plain digits make a seed.
std::string checkSeed(const std::string& text) {
    std::uint64_t seed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
    // All three tests are needed: from_chars reports "-1" and numbers past 64 bits as errors, but
    // reads "12x" as 12 and stops at the x, which only the end pointer shows.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size())
        return "\"" + text + "\" is not a whole number from 0 to " +
               std::to_string(std::numeric_limits<std::uint64_t>::max());
    return {};
}

// A folder opens as an empty stream and would run nothing; a missing file is reported on reading.
std::string checkScript(const std::string& path) {
    std::error_code ignored;
    // The error code overload does not throw; a path that is missing or cannot be examined counts
    // as no folder and passes.
    if (path != "-" && std::filesystem::is_directory(path, ignored))
        return "\"" + path + "\" is a folder, not a script file";
    return {};
}

// A recording is written where it is asked to, into a folder that is there.
std::string checkRecordFile(const std::string& path) {
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored))
        return "\"" + path + "\" is a folder, not a file to record into";
    // "runs/a.jsonl" needs the folder "runs" to exist. A bare "a.jsonl" has an empty parent, which
    // means the current folder, so there is nothing to look up.
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty() && !std::filesystem::is_directory(folder, ignored))
        return "no such folder: " + folder.string();
    return {};
}

} // namespace

// Splits at the first "=", so "A=5" gives the key A and the number 5, while "A=B=5" fails because
// its value is "B=5". Negative values are fine. "A=", "A=1x", "A=+1" and a number too large for
// int are all refused.
PrefSetting parsePrefSetting(const std::string& text) {
    const auto equals = text.find('=');
    if (equals == std::string::npos)
        return {std::nullopt, "--pref \"" + text + "\" needs the form KEY=VALUE, as in FinishedOnboarding=1"};
    std::string key = text.substr(0, equals);
    const std::string value = text.substr(equals + 1);
    if (key.empty())
        return {std::nullopt, "--pref \"" + text + "\" has no key before the \"=\""};
    int number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (value.empty() || error != std::errc{} || end != value.data() + value.size())
        return {std::nullopt, "--pref \"" + text + "\": the value \"" + value +
                                  "\" is not a whole number (preferences hold integers)"};
    // An empty error goes with a filled setting; callers test the setting.
    return {std::pair{std::move(key), number}, {}};
}

// Declares the options, parses, then examines the preferences and the log level. The order of the
// declarations matters where an option excludes another, since the other must exist by then.
ParsedOptions parseOptions(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    CLI::App app{
        "Runs the game's scene \"Runner\" without a window at fixed 1/60 s frames and plays a "
        "script of commands against it.\n\nScript commands, one a line (# starts a comment):\n"
        "  press C R | enter C R | release | chain C R C R ... | tap X Y\n"
        "  frames N | wait S | settle | settle-fight | until-scene-load\n"
        "  state | prefs | key NAME | quit\n"
        "Columns 0 to 4 from the left, rows 0 to 4 from the bottom. key presses a key for one frame, as "
        "the window would: " +
            std::string(engine::keyNames()) +
            ". The pause menu's Quit ends the script as quit does (exit 0).\n\n"
            "vrel-sim --balance plays every level with bot players instead (see vrel-sim --balance --help).",
        "vrel-sim"};
    app.set_version_flag("--version", std::string("vrel-sim ") + VREL_VERSION);

    Options options;
    std::vector<std::string> prefTexts;
    app.add_option("--seed", options.seed, "Seed of the random generator")
        ->check(checkSeed)
        ->capture_default_str();
    app.add_option("--data-dir", options.dataDir,
                   "Folder of the preferences file prefs.json (default: the game's data folder)")
        ->type_name("DIR");
    app.add_option("--content", options.contentDir, "The content folder (default: found beside the program)")
        ->check(CLI::ExistingDirectory);
    app.add_option("--levels", options.levelsDir,
                   "Play the level files of this folder instead of the content's")
        ->check(CLI::ExistingDirectory);
    // Each --pref takes exactly one value. Without this a vector option would go on to swallow the
    // arguments after it.
    app.add_option("--pref", prefTexts, "Set an integer preference before the scene starts (repeatable)")
        ->type_name("KEY=VALUE")
        ->allow_extra_args(false);
    app.add_flag("--no-telemetry", options.noTelemetry,
                 "The game sends no analytics or attribution reports (the states list none)");
    // The handle is kept for the excludes below. Only a --script given on the command line clashes
    // with them; the default "-" does not count as given.
    auto* script = app.add_option("--script", options.script, "Script file, or - for standard input")
                       ->type_name("FILE")
                       ->check(checkScript)
                       ->capture_default_str();
    app.add_option("--check-levels", options.checkLevels,
                   "Check every level file of a folder, print each problem as FILE:LINE: WHAT, and exit "
                   "(1 on any problem)")
        ->type_name("DIR")
        ->check(CLI::ExistingDirectory)
        ->excludes(script);
    app.add_option("--check-content", options.checkContent,
                   "Check a whole content folder (levels, tracks, enemies, tuning, animations, sounds, "
                   "tutorial), print each problem as FILE:LINE: WHAT or FILE: FIELD: WHAT, and exit (1 on "
                   "any problem)")
        ->type_name("DIR")
        ->check(CLI::ExistingDirectory)
        ->excludes(script);
    // A recording is re-run with its own input, so the options that would choose a script, seed,
    // preferences or data folder are refused beside it. --content and --levels stay allowed.
    // Excluding by name works only for options already added, so this has to come after all those
    // it lists.
    auto* replay =
        app.add_option(
               "--replay", options.replay,
               "Re-run a recording made by vrel --record or vrel-sim --record, report the first frame "
               "whose state differs, and exit (0 all match, 1 a difference or a recording this "
               "version or content cannot re-run)")
            ->type_name("FILE")
            ->excludes(script)
            ->excludes("--seed")
            ->excludes("--pref")
            ->excludes("--data-dir")
            ->excludes("--check-levels")
            ->excludes("--check-content");
    app.add_option("--record", options.record,
                   "Write the run to FILE as JSON lines: a header, every pointer event with its frame, and a "
                   "state hash every 60 frames")
        ->type_name("FILE")
        ->check(checkRecordFile)
        ->excludes(replay);
    // Held as text so that one function judges the flag and the environment variable alike.
    std::string logLevel;
    auto* logLevelOption =
        app.add_option("--log-level", logLevel,
                       std::string("How much the engine logs on standard error: ") + engine::logLevelNames +
                           " (default info; wins over $" + engine::logLevelVariable + ")")
            ->type_name("LEVEL");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version also arrive here as exceptions, with code 0. CLI11 has a different
        // code for each kind of error, and these are all folded into exitBadArguments.
        const int code = app.exit(e, out, err);
        return {std::nullopt, code == 0 ? 0 : exitBadArguments};
    }
    // Stops at the first bad setting. The order given is kept, so when a key is repeated the last
    // value is the one written last.
    for (const std::string& text : prefTexts) {
        PrefSetting parsed = parsePrefSetting(text);
        if (!parsed.setting) {
            err << "vrel-sim: " << parsed.error << '\n';
            return {std::nullopt, exitBadArguments};
        }
        options.prefs.push_back(std::move(*parsed.setting));
    }
    // count() tells a flag that was not given from one given with some text; only the former is
    // passed on as no choice.
    const engine::LogLevelChoice level =
        engine::chooseLogLevel(logLevelOption->count() ? std::optional(logLevel) : std::nullopt,
                               std::getenv(engine::logLevelVariable));
    if (!level.error.empty()) {
        err << "vrel-sim: " << level.error << '\n';
        return {std::nullopt, exitBadArguments};
    }
    options.logLevel = level.level;
    return {std::move(options), 0};
}

} // namespace sim
