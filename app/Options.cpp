/*
 * Turns the command line into Options, or into an exit code when the run should stop. CLI11
 * handles the flags, the file checks and the pairs that exclude each other; the size, seed, frame
 * count and log level are checked after its parse, in the same try block. Those later checks throw
 * CLI11's own error type, so a bad value ends the same way whichever step finds it. Defaults for
 * the frame count are filled in last, once it is known that the flags are good.
 */
#include "app/Options.hpp"

#include "app/WindowState.hpp"
#include "engine/LogLevel.hpp"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdlib>
#include <ostream>
#include <string>

namespace app {

namespace {

// Reads "540x960" as the digits before the first x and those after it: with the x at 3, the width
// comes from characters 0 to 2 and the height from 4 to 6. It checks the form only; parseOptions
// checks the range.
std::optional<glm::ivec2> parseSize(const std::string& text) {
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos)
        return std::nullopt;
    glm::ivec2 size{0, 0};
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [afterWidth, widthError] = std::from_chars(begin, begin + x, size.x);
    auto [afterHeight, heightError] = std::from_chars(begin + x + 1, end, size.y);
    // Both numbers must use up their whole part, so "540x960px" and "540 x960" fail, and so does
    // "x960", whose width is empty. A number too large for an int fails through its error code.
    if (widthError != std::errc{} || heightError != std::errc{} || afterWidth != begin + x ||
        afterHeight != end)
        return std::nullopt;
    return size;
}

// CLI11 takes an empty string from a check as success and any other text as the error message.
std::string checkInputFile(const std::string& path) {
    // The error_code overloads report a failure as false rather than throwing, so a path that
    // cannot be examined is treated as missing.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return "no such file: " + path;
    if (std::filesystem::is_directory(path, ec))
        return "a folder, not a file: " + path;
    return {};
}

// A picture or a recording goes where it is asked to, into a folder that is there: the game makes
// no folders.
std::string checkOutputFile(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        return "a folder, not a file: " + path;
    // A bare name such as "shot.png" has an empty parent path, which means the current folder, so
    // there is no folder to check. A file that already exists is accepted.
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec))
        return "no such folder: " + folder.string();
    return {};
}

} // namespace

ParsedOptions parseOptions(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    CLI::App cli{"Vrel: link blocks on the board below to power the fighter running the track above."};
    cli.set_version_flag("--version", std::string("vrel ") + VREL_VERSION);
    Options options;
    // Size and seed are taken as text and converted after the parse, where the error message can
    // quote what was typed.
    std::string size;
    std::string seed;
    auto* fullscreen = cli.add_flag("--fullscreen", options.fullscreen, "Start in fullscreen");
    cli.add_flag("--window", options.windowed, "Start in a window")->excludes(fullscreen);
    auto* sizeOption = cli.add_option("--size", size, "Window size, e.g. 540x960")->type_name("WxH");
    cli.add_option("--data-dir", options.dataDir, "Folder for progress, settings and reports")
        ->type_name("DIR");
    cli.add_option("--content", options.contentDir, "Folder of the game's content")->type_name("DIR");
    cli.add_option("--seed", seed, "Seed of the game's random numbers")->type_name("N");
    cli.add_flag("--mute", options.mute, "Play without sound (keeps the saved sound setting)");
    cli.add_flag("--no-telemetry", options.noTelemetry,
                 "Write no analytics or attribution reports this run (they never leave this machine)");
    auto* screenshot =
        cli.add_option("--screenshot", options.screenshot, "Run, write a PNG of the window, exit")
            ->type_name("FILE")
            ->check(checkOutputFile);
    auto* bench = cli.add_flag(
        "--bench", options.bench,
        "Play level 16 at 540x960 by a built-in player (or by --script), measure frame costs, start-up "
        "and memory against a bare 2D scene, print them");
    bench->excludes(screenshot);
    // The benchmark measures at 540x960 on every display, so that its figures compare.
    bench->excludes(sizeOption);
    cli.add_option("--frames", options.frames,
                   "Frames to run (at a fixed 1/60 s) for --screenshot or --bench")
        ->type_name("N")
        ->check(CLI::Range(1, 1000000));
    // The range check on --frames above rejects 0, so a frame count of 0 after the parse means
    // that the flag was not given.
    cli.add_option(
           "--script", options.script,
           "Input script: pointer events and keys by frame, one a line (FRAME press|move|release X Y, "
           "X and Y from 0 to 1, or FRAME key NAME), for checks")
        ->type_name("FILE")
        ->check(checkInputFile);
    // CLI11 looks up the options excluded by name at once, so --script, --seed and --data-dir have
    // to be added before this one. An exclusion works both ways, whichever of the two flags comes
    // first on the command line.
    auto* replay = cli.add_option("--replay", options.replay,
                                  "Re-run a recording, report the first frame whose state differs, exit "
                                  "(0 all match, 1 a difference)")
                       ->type_name("FILE")
                       ->check(checkInputFile)
                       ->excludes(bench)
                       ->excludes("--script")
                       ->excludes("--seed")
                       ->excludes("--data-dir");
    cli.add_option("--record", options.record,
                   "Write the run to FILE as JSON lines: a header, every pointer event with its logic frame, "
                   "a state hash every 60 frames")
        ->type_name("FILE")
        ->check(checkOutputFile)
        ->excludes(replay);
    std::string logLevel;
    auto* logLevelOption = cli.add_option("--log-level", logLevel,
                                          std::string("How much to log: ") + engine::logLevelNames +
                                              " (default info; wins over $" + engine::logLevelVariable + ")")
                               ->type_name("LEVEL");

    try {
        cli.parse(argc, argv);
        if (!size.empty()) {
            options.size = parseSize(size);
            auto fits = [](int side) { return side >= minimumWindowSide && side <= maximumWindowSide; };
            // A failed parse is tested first, because the side checks read through the optional.
            if (!options.size || !fits(options.size->x) || !fits(options.size->y))
                throw CLI::ValidationError(
                    "--size", "expected WIDTHxHEIGHT, each from " + std::to_string(minimumWindowSide) +
                                  " to " + std::to_string(maximumWindowSide) + ", got '" + size + "'");
        }
        if (!seed.empty()) {
            std::uint64_t value = 0;
            auto [end, error] = std::from_chars(seed.data(), seed.data() + seed.size(), value);
            // The number must fill the whole text: "12a" stops early, "-1" does not read as
            // unsigned, and a value above 64 bits gives a range error.
            if (error != std::errc{} || end != seed.data() + seed.size())
                throw CLI::ValidationError("--seed", "expected a whole number from 0, got '" + seed + "'");
            options.seed = value;
        }
        // The frame count has no effect on an ordinary run, so giving it alone is an error rather
        // than being silently ignored.
        if (options.frames > 0 && options.screenshot.empty() && !options.bench)
            throw CLI::ValidationError("--frames", "only counts with --screenshot or --bench");
        // Asking whether the option was given, rather than whether its text is empty, keeps an
        // absent flag apart from an empty value. getenv returns null when the variable is not set.
        const engine::LogLevelChoice level =
            engine::chooseLogLevel(logLevelOption->count() ? std::optional(logLevel) : std::nullopt,
                                   std::getenv(engine::logLevelVariable));
        if (!level.error.empty())
            throw CLI::ValidationError(level.error);
        options.logLevel = level.level;
    } catch (const CLI::CallForHelp& e) {
        // Help and version requests are ParseErrors in CLI11 too, so they are caught before the
        // general handler, which would report them as bad usage. The text goes to out, and the
        // missing options tell the caller to stop with the code returned here.
        return {std::nullopt, cli.exit(e, out, err)};
    } catch (const CLI::CallForVersion& e) {
        return {std::nullopt, cli.exit(e, out, err)};
    } catch (const CLI::ParseError& e) {
        err << "vrel: " << e.what() << "\nRun with --help for the flags.\n";
        // Bad usage has one exit code of its own here, in place of the various codes CLI11 gives
        // its errors.
        return {std::nullopt, badUsageExitCode};
    }
    // The default depends on --bench, so it can be chosen only after the whole command line has
    // been read.
    if (options.frames == 0)
        options.frames = options.bench ? defaultBenchFrames : defaultScreenshotFrames;
    return {options, 0};
}

} // namespace app
