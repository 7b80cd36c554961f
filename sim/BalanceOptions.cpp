/*
 * Turns the command line into BalanceOptions, or into an exit code once the message has been
 * written. CLI11 stores paths and plain numbers straight into the options, while seeds, strategies
 * and the slice arrive as text that small readers check and convert afterwards. Each reader
 * returns nothing on success or the message to print, and the first message ends the parse. A
 * separate scan of the raw arguments tells, without parsing them, whether this set of options is
 * wanted at all.
 */
#include "sim/BalanceOptions.hpp"

#include "sim/Options.hpp"

#include <CLI/CLI.hpp>

#include <charconv>
#include <ostream>
#include <string_view>

namespace sim {

namespace {

// The text must be a number from its first character to its last: "5x" stops early, " 5" and "+5"
// do not start, and a value too big for the type is an error. An unsigned type refuses a minus
// sign too.
template <class Number> std::optional<Number> wholeNumber(std::string_view text) {
    Number number{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return number;
}

// "A-B" or a single seed "A".
std::optional<std::string> readSeeds(const std::string& text, BalanceOptions& options) {
    // The first dash splits the text. "7" has none, so substr takes it whole and the range is 7 to
    // 7; "1-5-9" leaves "5-9" as the last seed, which is refused.
    const auto dash = text.find('-');
    const auto first = wholeNumber<std::uint64_t>(std::string_view(text).substr(0, dash));
    const auto last = dash == std::string::npos
                          ? first
                          : wholeNumber<std::uint64_t>(std::string_view(text).substr(dash + 1));
    if (!first || !last)
        return "--seeds \"" + text + "\" needs the form FIRST-LAST, as in 1-50, or a single seed";
    if (*first > *last)
        return "--seeds \"" + text + "\": the first seed is above the last";
    options.firstSeed = *first;
    options.lastSeed = *last;
    return std::nullopt;
}

// The names replace the default list and keep the order given. A repeated name is dropped, since
// it would otherwise stand for the same runs twice.
std::optional<std::string> readStrategies(const std::string& text, BalanceOptions& options) {
    options.strategies.clear();
    std::string_view rest = text;
    while (true) {
        const auto comma = rest.find(',');
        const std::string_view name = rest.substr(0, comma);
        const std::optional<Strategy> strategy = strategyNamed(name);
        if (!strategy)
            return "--strategies: \"" + std::string(name) + "\" is not a strategy (they are " +
                   strategyNames() + ")";
        if (std::find(options.strategies.begin(), options.strategies.end(), *strategy) ==
            options.strategies.end())
            options.strategies.push_back(*strategy);
        if (comma == std::string_view::npos)
            return std::nullopt;
        rest = rest.substr(comma + 1);
    }
}

// "I/N", the I-th of N slices counted from 1.
std::optional<std::string> readShard(const std::string& text, BalanceOptions& options) {
    // Unlike a seed range, a lone number is refused here: without a slash the count stays empty.
    const auto slash = text.find('/');
    const auto index = wholeNumber<int>(std::string_view(text).substr(0, slash));
    const auto count = slash == std::string::npos
                           ? std::nullopt
                           : wholeNumber<int>(std::string_view(text).substr(slash + 1));
    if (!index || !count)
        return "--shard \"" + text + "\" needs the form I/N, as in 2/4";
    if (*count < 1 || *index < 1 || *index > *count)
        return "--shard \"" + text + "\": the slice must lie from 1 to the count of slices";
    // Stored only after both checks, so a refused text leaves slice 1 of 1, which is every run.
    options.shardIndex = *index;
    options.shardCount = *count;
    return std::nullopt;
}

} // namespace

// Starts at 1 to pass over the program name. The prefix test catches "--merge=FILE" written as one
// argument, which the plain comparison would miss.
bool asksForBalance(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--balance" || arg == "--merge" || arg.rfind("--merge=", 0) == 0)
            return true;
    }
    return false;
}

ParsedBalanceOptions parseBalanceOptions(int argc, const char* const* argv, std::ostream& out,
                                         std::ostream& err) {
    CLI::App app{
        "Plays every level file with bot players, seed by seed, and reports how each level went: "
        "JSON lines on standard output (one per run, then one per level and strategy), a table and "
        "the time taken on standard error.\n\nStrategies: greedy (the longest chain; hearts when "
        "health is below 40 %, attack kinds in a fight), casual (the first chain of three it sees "
        "from the top row down, after 0.6 to 1.5 s, dragged at 8 cells a second), random (any chain). "
        "A run ends at the win, after 10 lost attempts, or when an attempt passes 600 s of game time.",
        "vrel-sim --balance"};
    BalanceOptions options;
    // An empty text counts as not given, so the defaults in BalanceOptions stand.
    std::string seeds, strategies, shard;
    std::vector<std::string> merge;
    // Nothing reads this value later; the flag is registered so that CLI11 accepts it instead of
    // reporting an unknown argument.
    bool balance = false;
    app.add_flag("--balance", balance, "Play the levels with the bots (the default unless --merge is given)");
    auto* contentOption =
        app.add_option("--content", options.contentDir, "The content folder")->check(CLI::ExistingDirectory);
    auto* levelsOption = app.add_option("--levels", options.levelsDir, "Play the level files of this folder")
                             ->check(CLI::ExistingDirectory);
    auto* seedsOption =
        app.add_option("--seeds", seeds, "Seeds to play, FIRST-LAST (default 1-50)")->type_name("FIRST-LAST");
    auto* strategiesOption =
        app.add_option("--strategies", strategies, "Comma-separated strategies (default greedy,casual)")
            ->type_name("NAMES");
    // The range starts at 1, so 0 in the options can only mean that no number was given.
    auto* jobsOption = app.add_option("--jobs", options.jobs,
                                      "Runs played at once, each in a process of its own "
                                      "(default: one per core)")
                           ->check(CLI::Range(1, 1024));
    auto* shardOption =
        app.add_option("--shard", shard, "Play only slice I of N of the runs, as in 2/4")->type_name("I/N");
    // Merging plays nothing, so the options that steer playing are refused beside it. --plot and
    // --balance are not in the list and may go with it.
    app.add_option("--merge", merge, "Join the JSON lines that slices wrote instead of playing")
        ->type_name("FILES...")
        ->check(CLI::ExistingFile)
        ->excludes(contentOption, levelsOption, seedsOption, strategiesOption, jobsOption, shardOption);
    app.add_option("--plot", options.plot,
                   "Draw the win rate and the time per win by level into this SVG file")
        ->type_name("FILE.svg");
    // CLI11 reports --help by an exception as well. exit() writes the text to the matching stream
    // and returns 0 for help; its various error codes all become exitBadArguments.
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e, out, err);
        return {std::nullopt, code == 0 ? 0 : exitBadArguments};
    }
    std::optional<std::string> problem;
    if (!seeds.empty())
        problem = readSeeds(seeds, options);
    if (!problem && !strategies.empty())
        problem = readStrategies(strategies, options);
    if (!problem && !shard.empty())
        problem = readShard(shard, options);
    if (problem) {
        err << "vrel-sim: " << *problem << '\n';
        return {std::nullopt, exitBadArguments};
    }
    // A list left empty here means that the runs are to be played.
    options.merge.assign(merge.begin(), merge.end());
    return {std::move(options), 0};
}

} // namespace sim
