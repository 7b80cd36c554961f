/*
 * Runs the simulator from its command line and turns the result into an exit code. runSimulator
 * picks one mode: a balance run, a content or level check, a replay, or a script to play. Replay
 * and play both go through prepareContent and then build a Game on the root it returns. A script
 * file is parsed in full before the content is prepared, while standard input is parsed and run
 * line by line once the game exists.
 */
#include "sim/Simulator.hpp"

#include "content/ContentDir.hpp"
#include "content/LevelFiles.hpp"
#include "content/Replays.hpp"
#include "engine/Prefs.hpp"
#include "engine/Resources.hpp"
#include "sim/Balance.hpp"
#include "sim/BalanceOptions.hpp"
#include "sim/CommandRunner.hpp"
#include "sim/Game.hpp"
#include "sim/LevelCheck.hpp"
#include "sim/LevelsOverlay.hpp"
#include "sim/Options.hpp"
#include "sim/Script.hpp"

#include <spdlog/spdlog.h>

#include <fstream>
#include <memory>
#include <optional>
#include <utility>

namespace sim {

namespace {

constexpr int exitCannotRun = 1;

// Returns the exit code so that a caller can report and leave in one statement; runSimulator
// ignores it while it lists several faults.
int failScript(const std::string& scriptName, const ScriptError& error, std::ostream& err) {
    err << scriptName << ':' << error.line << ": " << error.what << '\n' << std::flush;
    return exitBadArguments;
}

// Outcomes other than Failed give 0, so a run that stops before its last command can still count
// as done.
int exitCodeOf(CommandRunner::Outcome outcome) {
    return outcome == CommandRunner::Outcome::Failed ? exitCannotRun : 0;
}

// Standard input: each command runs as soon as its line arrives.
int playInteractively(CommandRunner& runner, std::istream& in, std::ostream& err) {
    ScriptReader reader(in);
    for (ParsedLine parsed = reader.next(); parsed.command || parsed.error; parsed = reader.next()) {
        // Commands from earlier lines have already run by now; the fault ends the session but
        // undoes nothing.
        if (parsed.error)
            return failScript("stdin", *parsed.error, err);
        const auto outcome = runner.run(*parsed.command);
        if (outcome != CommandRunner::Outcome::Continue)
            return exitCodeOf(outcome);
    }
    return 0;
}

int playScript(CommandRunner& runner, const Script& script) {
    for (const Command& command : script.commands) {
        const auto outcome = runner.run(command);
        if (outcome != CommandRunner::Outcome::Continue)
            return exitCodeOf(outcome);
    }
    return 0;
}

// The content to run on: the game's, or a layer of it that plays another level folder. Empty when
// it cannot be used; the reason has been written.
struct ContentRoot {
    std::filesystem::path root;
    // Null when the game's own levels are used. Otherwise it is kept beside the root taken from
    // it, so that both last equally long.
    std::unique_ptr<LevelsOverlay> overlay;
};

std::optional<ContentRoot> prepareContent(const Options& options, std::ostream& err) {
    content::ContentLookup found = content::findContentDir(options.contentDir);
    if (found.dir.empty()) {
        err << "vrel-sim: " << found.error << '\n';
        return std::nullopt;
    }
    ContentRoot content{std::move(found.dir), nullptr};
    if (!options.levelsDir.empty()) {
        try {
            // The overlay is built from the game's root, and only afterwards does root switch to
            // the overlay's. Other exceptions than filesystem errors pass through to the caller.
            content.overlay = std::make_unique<LevelsOverlay>(content.root, options.levelsDir);
        } catch (const std::filesystem::filesystem_error& e) {
            err << "vrel-sim: cannot use the levels of " << options.levelsDir.string() << ": " << e.what()
                << '\n';
            return std::nullopt;
        }
        content.root = content.overlay->root();
    }
    // Tested on the final root, after any overlay is in place, so a level folder given in the
    // options is checked as well.
    const std::vector<std::string> faults = content::startLevelFaults(engine::Resources(content.root));
    if (!faults.empty()) {
        for (const std::string& fault : faults)
            err << "vrel-sim: " << fault << '\n';
        // Names the folder the user gave, not the overlay's path, which would mean nothing to
        // them.
        err << "vrel-sim: level file 1 of "
            << (options.levelsDir.empty() ? (content.root / "Levels").string() : options.levelsDir.string())
            << " cannot be played; it is the level every missing or broken level falls back to, so the game "
               "cannot start\n";
        return std::nullopt;
    }
    return content;
}

// Re-runs a recording on fresh preferences in a temp folder and reports how its hashes compare.
int replayRecording(const Options& options, std::ostream& out, std::ostream& err) {
    const std::optional<ContentRoot> content = prepareContent(options, err);
    if (!content)
        return exitCannotRun;
    content::LoadedReplay loaded = content::loadReplay(options.replay, content->root);
    if (!loaded.recording) {
        err << "vrel-sim: " << loaded.message << '\n';
        // The loader picks the exit code, so not every failure here gives the same one.
        return loaded.exitCode;
    }
    const engine::RecordingHeader& header = loaded.recording->header;
    // Declared before the game so that it is destroyed after it; the game's preferences file lives
    // in this folder.
    const content::ScratchFolder folder;
    // Seed, preferences and view come from the recording's header, not from the options, as the
    // replay has to start from the recorded conditions for its hashes to compare.
    Game game({.contentRoot = content->root,
               .prefsFile = folder.path() / "prefs.json",
               .seed = header.seed,
               .prefs = header.prefs,
               .noTelemetry = options.noTelemetry,
               .view = header.view},
              err);
    engine::PlaySession& session = game.session();
    // header refers into the recording that is moved away here, so don't read it below this line.
    session.replay(std::move(*loaded.recording));
    while (!session.replayIsOver())
        game.frame();
    const engine::ReplayOutcome& outcome = session.replayOutcome();
    (outcome.mismatch ? err : out) << "vrel-sim: replay of " << options.replay.string() << ": "
                                   << engine::describe(outcome, session.replayLastFrame()) << '\n';
    return outcome.mismatch ? exitCannotRun : 0;
}

} // namespace

int runSimulator(int argc, const char* const* argv, std::istream& in, std::ostream& out, std::ostream& err) {
    // Comes before parseOptions because runBalance takes the raw arguments itself.
    if (asksForBalance(argc, argv))
        return runBalance(argc, argv, out, err);
    const ParsedOptions parsed = parseOptions(argc, argv, out, err);
    if (!parsed.options)
        return parsed.exitCode;
    const Options& options = *parsed.options;
    spdlog::set_level(options.logLevel);
    // The first of these options that is set wins: content check, then level check, then replay.
    // The later ones and the script are then ignored.
    if (!options.checkContent.empty())
        return checkContent(options.checkContent, out, err);
    if (!options.checkLevels.empty())
        return checkLevels(options.checkLevels, out, err);
    if (!options.replay.empty())
        return replayRecording(options, out, err);

    // A script file is read whole first, so a bad line stops it before anything runs.
    const bool interactive = options.script == "-";
    // Stays empty for standard input, which playInteractively reads itself.
    Script script;
    if (!interactive) {
        std::ifstream file(options.script);
        if (!file) {
            err << "vrel-sim: cannot read the script " << options.script << '\n';
            return exitBadArguments;
        }
        script = readScript(file);
        // Lists the faults of all bad lines before giving up, so they can be corrected in one go.
        for (const ScriptError& error : script.errors)
            failScript(options.script, error, err);
        if (!script.errors.empty())
            return exitBadArguments;
    }

    // Must stay in scope as long as the game, since it owns any overlay the game reads from.
    const std::optional<ContentRoot> content = prepareContent(options, err);
    if (!content)
        return exitCannotRun;
    const std::filesystem::path dataDir = engine::Prefs::dataDirectory(options.dataDir);
    Game game({.contentRoot = content->root,
               .prefsFile = dataDir / "prefs.json",
               .seed = options.seed,
               .prefs = options.prefs,
               .noTelemetry = options.noTelemetry},
              err);
    if (!options.record.empty()) {
        std::string problem;
        // Set up before the first command runs, so that the commands' effects fall within the
        // recording. A failure ends the run with no command played.
        if (!game.session().recordTo(options.record, problem)) {
            err << "vrel-sim: " << problem << '\n';
            return exitCannotRun;
        }
    }
    CommandRunner runner(game, interactive ? "stdin" : options.script, out, err);
    return interactive ? playInteractively(runner, in, err) : playScript(runner, script);
}

} // namespace sim
