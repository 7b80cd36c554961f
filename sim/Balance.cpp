/*
 * Plays many bot games and reports how they went, or merges the results of earlier runs.
 * runBalance lists the runs as keys, takes its shard and passes it to playRuns, which forks one
 * process per run; the child plays its game in playRun and sends one JSON line through a pipe,
 * which collect turns back into a result. Merging reads such lines from files through readRuns
 * instead. Both ways end in the same kinds of output, and a run that fails carries its reason in
 * failure without stopping the others.
 */
#include "sim/Balance.hpp"

#include "content/ContentCheck.hpp"
#include "content/ContentDir.hpp"
#include "content/LevelFiles.hpp"
#include "content/Scenes.hpp"
#include "engine/Resources.hpp"
#include "sim/BalanceOptions.hpp"
#include "sim/Game.hpp"
#include "sim/LevelsOverlay.hpp"
#include "sim/Options.hpp"
#include "sim/StateJson.hpp"
#include "sim/SvgPlot.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

namespace sim {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

namespace {

constexpr int exitCannotRun = 1;

std::string describe(const RunKey& key) {
    return "level " + std::to_string(key.level) + " " + std::string(strategyName(key.strategy)) + " seed " +
           std::to_string(key.seed);
}

// write may take just part of the text or be interrupted, so the loop goes on from what was
// written. On an error it gives up silently; the parent then finds the line cut short and reports
// the run as failed.
void writeAll(int fd, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        written += static_cast<std::size_t>(n);
    }
}

struct Child {
    pid_t pid;
    int fd;
    std::size_t index;
    std::string text;
};

// What a finished child left: its run, or why there is none.
RunResult collect(const Child& child, const RunKey& key) {
    int status = 0;
    // Reaps the child so that it doesn't stay a zombie; a signal that interrupts the wait merely
    // restarts it.
    while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
    RunResult failed{key, {}, {}};
    if (WIFSIGNALED(status)) {
        failed.failure = "its process was ended by signal " + std::to_string(WTERMSIG(status)) + " (" +
                         strsignal(WTERMSIG(status)) + ")";
        return failed;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        failed.failure = "its process ended with status " + std::to_string(WEXITSTATUS(status));
        return failed;
    }
    // With exceptions off, text that isn't JSON yields a discarded value instead of a throw. The
    // key is compared as well, so a line about another run isn't taken for this one.
    const json line = json::parse(child.text, nullptr, false);
    ParsedRun parsed = parseRun(line);
    if (!parsed.run || parsed.run->key != key) {
        failed.failure = "its process printed no result for it";
        return failed;
    }
    return std::move(*parsed.run);
}

// Starts the run in a child process that writes its line into a pipe; none when it cannot.
std::optional<Child> start(std::size_t index, const RunKey& key, const fs::path& contentRoot) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return std::nullopt;
    // The child gets copies of both pipe ends. The parent closes its write end before the next
    // fork, or later children would hold it open and delay this child's end of file.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        std::string line = runJson(playRun(key, contentRoot)).dump() + '\n';
        writeAll(fds[1], line);
        // Skips the parent's exit handlers and buffered output, which are not this process's.
        ::_exit(0);
    }
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        return std::nullopt;
    }
    return Child{pid, fds[0], index, {}};
}

} // namespace

// Orders the runs by level, then strategy, then seed. Strategies follow allStrategies, not the
// order asked for, so a repeated one counts once. firstSeed must not exceed lastSeed.
std::vector<RunKey> allRuns(const std::vector<int>& levels, std::uint64_t firstSeed, std::uint64_t lastSeed,
                            const std::vector<Strategy>& strategies) {
    std::vector<RunKey> runs;
    for (int level : levels)
        for (Strategy strategy : allStrategies) {
            if (std::find(strategies.begin(), strategies.end(), strategy) == strategies.end())
                continue;
            for (std::uint64_t seed = firstSeed;; ++seed) {
                runs.push_back({level, strategy, seed});
                // Tested after the push, so lastSeed is included and may be the largest 64-bit
                // value, where a <= test would wrap around and never end.
                if (seed == lastSeed)
                    break;
            }
        }
    return runs;
}

// index counts from 1: shard 2 of 3 over seven runs takes positions 1 and 4. The shards share no
// run and together cover the list, and neighbouring runs go to different shards, which spreads the
// levels.
std::vector<RunKey> shardOf(const std::vector<RunKey>& runs, int index, int count) {
    std::vector<RunKey> slice;
    for (std::size_t i = static_cast<std::size_t>(index - 1); i < runs.size();
         i += static_cast<std::size_t>(count))
        slice.push_back(runs[i]);
    return slice;
}

// Plays one game in a temp folder of its own, so that runs side by side don't share a prefs file.
// An exception from the game ends up as the result's failure.
RunResult playRun(const RunKey& key, const fs::path& contentRoot, const PlayLimits& limits) {
    RunResult result{key, {}, {}};
    std::string folder = (fs::temp_directory_path() / "vrel-balance-XXXXXX").string();
    if (!::mkdtemp(folder.data())) {
        result.failure = "cannot make a temp data folder: " + std::string(std::strerror(errno));
        return result;
    }
    try {
        // Content problems were reported once, before the runs.
        std::ostringstream notes;
        Game game({.contentRoot = contentRoot,
                   .prefsFile = fs::path(folder) / "prefs.json",
                   .seed = key.seed,
                   .prefs = {{"LEVEL", key.level}, {"LEVELID", key.level}, {"FinishedOnboarding", 1}}},
                  notes);
        result.stats = Bot(game, key.strategy, key.seed, notes, limits).play();
        // Asks the game which level it ended up with, since a fallback would otherwise count
        // another level's result under this key.
        const json state = stateJson(game);
        const json& played = memberOf(memberOf(state, "levelController"), "levelID");
        if (played != key.level)
            result.failure = "level file " + std::to_string(key.level) +
                             " was not played: the game fell back to " + played.dump();
    } catch (const std::exception& e) {
        result.failure = e.what();
    }
    // The game lives inside the try block, so it is gone before its folder is removed; a folder
    // that can't be removed doesn't fail the run.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return result;
}

// Keeps up to jobs children going and returns the results in the order of runs, whatever order
// they finish in. jobs must be at least 1, or no run would ever start.
std::vector<RunResult> playRuns(const std::vector<RunKey>& runs, const fs::path& contentRoot, int jobs) {
    std::vector<RunResult> results(runs.size());
    std::vector<Child> children;
    std::vector<pollfd> waiting;
    // Later levels take longest; starting from the end keeps the last of the run from waiting on a
    // few long runs while the other cores idle.
    std::size_t started = 0;
    std::cout.flush();
    std::cerr.flush();
    while (started < runs.size() || !children.empty()) {
        for (; started < runs.size() && children.size() < static_cast<std::size_t>(jobs); ++started) {
            const std::size_t index = runs.size() - 1 - started;
            if (std::optional<Child> child = start(index, runs[index], contentRoot))
                children.push_back(std::move(*child));
            else
                results[index] = {
                    runs[index], {}, "cannot start a process: " + std::string(std::strerror(errno))};
        }
        waiting.clear();
        for (const Child& child : children)
            waiting.push_back({child.fd, POLLIN, 0});
        // Empty when the last runs could not be started; polling nothing without a timeout would
        // block forever.
        if (waiting.empty())
            continue;
        if (::poll(waiting.data(), waiting.size(), -1) < 0)
            continue; // interrupted: look again
        // Goes from the back, because erasing child i shifts the ones after it, and waiting[i]
        // must keep matching children[i] for those still to be looked at.
        for (std::size_t i = waiting.size(); i-- > 0;) {
            if (waiting[i].revents == 0)
                continue;
            Child& child = children[i];
            char buffer[4096];
            // Takes at most 4096 bytes a round; poll reports the pipe again for the rest. A result
            // of 0 is end of file: the child has written what it will, and can be collected.
            const ssize_t n = ::read(child.fd, buffer, sizeof buffer);
            if (n > 0) {
                child.text.append(buffer, static_cast<std::size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            ::close(child.fd);
            results[child.index] = collect(child, runs[child.index]);
            children.erase(children.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    return results;
}

// Reads on past a fault so that one call reports them all, but then hands back no runs, since gaps
// or duplicates would skew the summary.
MergedRuns readRuns(const std::vector<fs::path>& files, std::ostream& err) {
    MergedRuns merged;
    std::map<RunKey, std::string> seen; // where each run was read
    bool ok = true;
    for (const fs::path& file : files) {
        std::ifstream in(file);
        if (!in) {
            err << "vrel-sim: cannot read " << file.string() << '\n';
            ok = false;
            continue;
        }
        int number = 0;
        for (std::string text; std::getline(in, text);) {
            ++number;
            if (text.find_first_not_of(" \t\r") == std::string::npos)
                continue;
            const std::string where = file.string() + ":" + std::to_string(number);
            const json line = json::parse(text, nullptr, false);
            if (line.is_object() && line.value("kind", json()) == "summary")
                continue;
            ParsedRun parsed = parseRun(line);
            if (!parsed.run) {
                err << where << ": " << (line.is_discarded() ? "not JSON" : parsed.error) << '\n';
                ok = false;
                continue;
            }
            const auto [at, fresh] = seen.emplace(parsed.run->key, where);
            if (!fresh) {
                err << where << ": " << describe(parsed.run->key) << " was already read at " << at->second
                    << '\n';
                ok = false;
                continue;
            }
            merged.runs.push_back(std::move(*parsed.run));
        }
    }
    merged.ok = ok;
    if (!ok)
        merged.runs.clear();
    return merged;
}

// Result lines go to out, and the table, problems and timing to err, so the output can be saved
// and merged later.
int runBalance(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    const ParsedBalanceOptions parsed = parseBalanceOptions(argc, argv, out, err);
    if (!parsed.options)
        return parsed.exitCode;
    const BalanceOptions& options = *parsed.options;
    const auto started = std::chrono::steady_clock::now();

    std::vector<RunResult> runs;
    std::string how;
    if (!options.merge.empty()) {
        MergedRuns merged = readRuns(options.merge, err);
        if (!merged.ok)
            return exitBadArguments;
        runs = std::move(merged.runs);
        how = "merged from " + std::to_string(options.merge.size()) + " files";
    } else {
        const content::ContentLookup found = content::findContentDir(options.contentDir);
        if (found.dir.empty()) {
            err << "vrel-sim: " << found.error << '\n';
            return exitCannotRun;
        }
        fs::path root = found.dir;
        // Declared outside the if so that it lives until the runs are over; they read the levels
        // through its root.
        std::unique_ptr<LevelsOverlay> overlay;
        if (!options.levelsDir.empty()) {
            try {
                overlay = std::make_unique<LevelsOverlay>(root, options.levelsDir);
            } catch (const fs::filesystem_error& e) {
                err << "vrel-sim: cannot use the levels of " << options.levelsDir.string() << ": " << e.what()
                    << '\n';
                return exitCannotRun;
            }
            root = overlay->root();
        }
        for (const std::string& problem : content::checkContent(root))
            err << "vrel-sim: content: " << problem << '\n';
        const std::vector<int> levels = content::levelFileIds(engine::Resources(root));
        if (levels.empty()) {
            err << "vrel-sim: no level files in " << (root / "Levels").string() << '\n';
            return exitCannotRun;
        }
        // hardware_concurrency may return 0 when it can't tell, hence the floor of 1 that playRuns
        // needs.
        const int jobs = options.jobs > 0 ? options.jobs : std::max(1u, std::thread::hardware_concurrency());
        const std::vector<RunKey> keys =
            shardOf(allRuns(levels, options.firstSeed, options.lastSeed, options.strategies),
                    options.shardIndex, options.shardCount);
        runs = playRuns(keys, root, jobs);
        how = "played by " + std::to_string(jobs) + (jobs == 1 ? " job" : " jobs");
    }

    writeJsonLines(out, runs);
    out.flush();
    const std::vector<LevelSummary> summaries = summarise(runs);
    writeTable(err, summaries, PlayLimits{});
    int code = 0;
    if (!options.plot.empty()) {
        std::ofstream svg(options.plot, std::ios::binary);
        svg << balanceSvg(summaries);
        // A file that could not be opened leaves the stream failed too, so this one test covers
        // both opening and writing.
        if (!svg.flush()) {
            err << "vrel-sim: cannot write the plot " << options.plot.string() << '\n';
            code = exitCannotRun;
        }
    }
    int failed = 0;
    for (const RunResult& run : runs)
        if (!run.failure.empty()) {
            if (failed++ < 10)
                err << "vrel-sim: " << describe(run.key) << " failed: " << run.failure << '\n';
        }
    if (failed > 0) {
        err << "vrel-sim: " << failed << (failed == 1 ? " run" : " runs") << " failed\n";
        code = exitCannotRun;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    char timing[160];
    std::snprintf(timing, sizeof timing, "\n%zu runs %s in %.1f s\n", runs.size(), how.c_str(), seconds);
    err << timing << std::flush;
    return code;
}

} // namespace sim
