/*
 * Carries the results of runs to and from JSON lines and condenses them into one summary per level
 * and strategy, written as JSON or as a table. A run with a failure text is handled apart
 * throughout: its line holds no statistics, and it is counted in the summary but kept out of the
 * averages. Figures that have nothing to divide by stay empty, and show as null in JSON and as a
 * dash in the table.
 */
#include "sim/BalanceReport.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <ostream>
#include <string_view>
#include <utility>

namespace sim {

using json = nlohmann::ordered_json;

namespace {

// Used in both directions, so a written name reads back to the same value. runJson counts on
// finding a row for the end of the run, so a new End value needs one here.
constexpr std::array<std::pair<RunStats::End, std::string_view>, 3> endNames{
    {{RunStats::End::Won, "won"},
     {RunStats::End::OutOfAttempts, "attempts"},
     {RunStats::End::OutOfTime, "time"}}};
// Kept out of the table because it is no RunStats::End: it comes from the failure text.
constexpr std::string_view failedEnd = "failed";

// Written rounded, so a line reads well and reads back to the very value it shows.
double rounded(double value, double step) {
    // Counts whole steps: 12.3456 at a step of 1e-3 is 12345.6 steps, which goes to 12346, about
    // 12.346.
    return std::round(value / step) * step;
}

// Null keeps "no such figure" apart from a true zero.
json optionalJson(const std::optional<double>& value) {
    return value ? json(rounded(*value, 1e-4)) : json(nullptr);
}

// A level that was never won has no cost per win, so a count of zero gives no value instead of a
// division by zero.
std::optional<double> ratio(double total, int count) {
    return count > 0 ? std::optional<double>(total / count) : std::nullopt;
}

// Reads a whole number member into `into`; false when it is missing or not one.
template <class Number> bool readWhole(const json& line, const char* key, Number& into) {
    // The sign is checked before the conversion, since a negative number put into an unsigned seed
    // would wrap to a huge one. A number with a fraction part, even 3.0, is refused, and `into` is
    // then left as it was.
    const auto at = line.find(key);
    if (at == line.end() || !at->is_number_integer() || at->get<long long>() < 0)
        return false;
    into = at->get<Number>();
    return true;
}

// The format must take exactly one double. snprintf cuts a text that would not fit the buffer.
std::string cellText(const std::optional<double>& value, const char* format) {
    if (!value)
        return "-";
    char text[32];
    std::snprintf(text, sizeof text, format, *value);
    return text;
}

} // namespace

// A failed run gets its key, its end and the reason only, as its statistics do not describe a
// finished run. The ordered JSON type keeps the members in the order they are added.
json runJson(const RunResult& run) {
    json line = {{"kind", "run"},
                 {"level", run.key.level},
                 {"strategy", strategyName(run.key.strategy)},
                 {"seed", run.key.seed}};
    if (!run.failure.empty()) {
        line["end"] = failedEnd;
        line["failure"] = run.failure;
        return line;
    }
    const RunStats& s = run.stats;
    const auto end =
        std::find_if(endNames.begin(), endNames.end(), [&](const auto& e) { return e.first == s.end; });
    line["end"] = end->second;
    line["attempts"] = s.attempts;
    line["gameSeconds"] = rounded(s.gameSeconds, 1e-3);
    line["chains"] = s.chains;
    line["fights"] = s.fights;
    line["fightHealthLost"] = s.fightHealthLost;
    line["powerLeft"] = s.powerLeft;
    line["coins"] = s.coins;
    line["weaponsArmed"] = s.weaponsArmed;
    line["reshuffles"] = s.reshuffles;
    return line;
}

// Members are fetched with null as the fallback, so a missing one fails the same type check as one
// of the wrong type and comes back as a reason, not an exception. The object test comes first
// because value() throws on anything else.
ParsedRun parseRun(const json& line) {
    if (!line.is_object() || line.value("kind", json()) != "run")
        return {std::nullopt, "not a run line"};
    RunResult run;
    const json strategy = line.value("strategy", json());
    const std::optional<Strategy> named =
        strategy.is_string() ? strategyNamed(strategy.get<std::string>()) : std::nullopt;
    if (!readWhole(line, "level", run.key.level) || !readWhole(line, "seed", run.key.seed) || !named)
        return {std::nullopt, "a run line needs a level, a known strategy and a seed"};
    run.key.strategy = *named;
    const json end = line.value("end", json());
    if (end == failedEnd) {
        const json failure = line.value("failure", json());
        // A failed run is recognised elsewhere by its non-empty failure text, so a missing or
        // empty reason is replaced; otherwise the run would pass for a played one with default
        // statistics.
        run.failure = failure.is_string() && !failure.get<std::string>().empty() ? failure.get<std::string>()
                                                                                 : std::string("failed");
        return {std::move(run), {}};
    }
    const auto namedEnd = std::find_if(endNames.begin(), endNames.end(), [&](const auto& e) {
        // The type test must come first, as get_ref throws when the value is not a string.
        return end.is_string() && end.get_ref<const std::string&>() == e.second;
    });
    if (namedEnd == endNames.end())
        return {std::nullopt, "\"end\" is none of won, attempts, time, failed"};
    RunStats& s = run.stats;
    s.end = namedEnd->first;
    const json seconds = line.value("gameSeconds", json());
    if (!seconds.is_number() || seconds.get<double>() < 0)
        return {std::nullopt, "\"gameSeconds\" is not a number of seconds"};
    s.gameSeconds = seconds.get<double>();
    // The pointers lead into run.stats, so the loop fills the result directly and the first bad
    // member is named in the error. The run may be moved out only after it.
    for (const auto& [key, field] :
         std::initializer_list<std::pair<const char*, int*>>{{"attempts", &s.attempts},
                                                             {"chains", &s.chains},
                                                             {"fights", &s.fights},
                                                             {"fightHealthLost", &s.fightHealthLost},
                                                             {"powerLeft", &s.powerLeft},
                                                             {"coins", &s.coins},
                                                             {"weaponsArmed", &s.weaponsArmed},
                                                             {"reshuffles", &s.reshuffles}})
        if (!readWhole(line, key, *field))
            return {std::nullopt, "\"" + std::string(key) + "\" is not a whole number"};
    return {std::move(run), {}};
}

// The map's key sorts by level, then strategy, whatever the order of the runs. The totals are
// doubles so that the averages keep their fractions.
std::vector<LevelSummary> summarise(const std::vector<RunResult>& runs) {
    struct Totals {
        LevelSummary summary;
        double seconds = 0, chains = 0, health = 0, fights = 0, power = 0, coins = 0, weapons = 0,
               reshuffles = 0, attemptsOfWins = 0;
    };
    std::map<std::pair<int, Strategy>, Totals> byLevel;
    for (const RunResult& run : runs) {
        Totals& t = byLevel[{run.key.level, run.key.strategy}];
        t.summary.level = run.key.level;
        t.summary.strategy = run.key.strategy;
        // Counted before the failure test, so runs = won + cut + failed.
        ++t.summary.runs;
        if (!run.failure.empty()) {
            ++t.summary.failed;
            continue;
        }
        const RunStats& s = run.stats;
        // Lost and cut runs add their attempts, time and chains too, so the figures per win carry
        // the cost of failing.
        t.summary.attempts += s.attempts;
        t.seconds += s.gameSeconds;
        t.chains += s.chains;
        t.health += s.fightHealthLost;
        t.fights += s.fights;
        t.weapons += s.weaponsArmed;
        t.reshuffles += s.reshuffles;
        // What is left at the end only has a meaning for a win, so power and coins are totalled
        // here alone.
        if (s.won()) {
            ++t.summary.won;
            t.attemptsOfWins += s.attempts;
            t.power += s.powerLeft;
            t.coins += s.coins;
        } else {
            ++t.summary.cut;
        }
    }
    std::vector<LevelSummary> summaries;
    for (auto& [key, t] : byLevel) {
        LevelSummary& s = t.summary;
        const int played = s.runs - s.failed;
        // Say one run is won on attempt 3 after 200 s and another is cut after 10 attempts and 700
        // s: the win rate is 1/13, about 0.077, a win costs 900 s, and attemptsToWin is 3, from
        // the won run alone.
        s.winRate = s.attempts > 0 ? static_cast<double>(s.won) / s.attempts : 0;
        s.attemptsToWin = ratio(t.attemptsOfWins, s.won);
        s.secondsPerWin = ratio(t.seconds, s.won);
        s.chainsPerWin = ratio(t.chains, s.won);
        s.healthPerFight = t.fights > 0 ? std::optional<double>(t.health / t.fights) : std::nullopt;
        s.powerLeft = ratio(t.power, s.won);
        s.coins = ratio(t.coins, s.won);
        // Averaged over won and cut runs alike, and 0 when every run failed.
        s.weaponsArmed = played > 0 ? t.weapons / played : 0;
        s.reshuffles = played > 0 ? t.reshuffles / played : 0;
        summaries.push_back(s);
    }
    return summaries;
}

// The "summary" kind is what makes parseRun turn such a line down as not a run.
json summaryJson(const LevelSummary& s) {
    return {{"kind", "summary"},
            {"level", s.level},
            {"strategy", strategyName(s.strategy)},
            {"runs", s.runs},
            {"won", s.won},
            {"attempts", s.attempts},
            {"cut", s.cut},
            {"failed", s.failed},
            {"winRate", rounded(s.winRate, 1e-4)},
            {"attemptsToWin", optionalJson(s.attemptsToWin)},
            {"secondsPerWin", optionalJson(s.secondsPerWin)},
            {"chainsPerWin", optionalJson(s.chainsPerWin)},
            {"healthPerFight", optionalJson(s.healthPerFight)},
            {"powerLeft", optionalJson(s.powerLeft)},
            {"coins", optionalJson(s.coins)},
            {"weaponsArmed", rounded(s.weaponsArmed, 1e-4)},
            {"reshuffles", rounded(s.reshuffles, 1e-4)}};
}

// Takes its own copy to sort, so the output does not depend on the order in which the runs
// arrived. dump() without an indent escapes line breaks inside texts, which keeps each record on
// one line.
void writeJsonLines(std::ostream& out, std::vector<RunResult> runs) {
    std::sort(runs.begin(), runs.end(), [](const RunResult& a, const RunResult& b) { return a.key < b.key; });
    for (const RunResult& run : runs)
        out << runJson(run).dump() << '\n';
    for (const LevelSummary& summary : summarise(runs))
        out << summaryJson(summary).dump() << '\n';
}

void writeTable(std::ostream& out, const std::vector<LevelSummary>& summaries, const PlayLimits& limits) {
    out << "A run plays a level from its start until it is won; a loss restarts it. A run ends unwon\n"
           "after "
        << limits.attempts << " lost attempts, or when one attempt passes " << limits.attemptSeconds
        << " s of game time.\n"
           "win% = won attempts / attempts; per win = all the runs' time or chains / wins; power and\n"
           "coins = at the win; weapons and reshuffles = per run.\n\n";
    char line[256];
    // These widths must match those of the row format below, or the headings drift from their
    // columns.
    std::snprintf(line, sizeof line, "%5s  %-8s %6s %9s %6s %8s %8s %8s %6s %6s %7s %7s\n", "level",
                  "strategy", "win%", "won/runs", "tries", "s/win", "chains", "hp/fight", "power", "coins",
                  "weapons", "reshuf");
    out << line;
    for (const LevelSummary& s : summaries) {
        const std::string wonOfRuns = std::to_string(s.won) + "/" + std::to_string(s.runs);
        // The temporary strings live until the call ends, so their c_str() pointers hold while
        // snprintf reads them. The win rate is scaled to percent here: 1/13 prints as 7.7.
        std::snprintf(line, sizeof line, "%5d  %-8s %6.1f %9s %6s %8s %8s %8s %6s %6s %7.2f %7.2f\n", s.level,
                      std::string(strategyName(s.strategy)).c_str(), 100 * s.winRate, wonOfRuns.c_str(),
                      cellText(s.attemptsToWin, "%.2f").c_str(), cellText(s.secondsPerWin, "%.1f").c_str(),
                      cellText(s.chainsPerWin, "%.1f").c_str(), cellText(s.healthPerFight, "%.1f").c_str(),
                      cellText(s.powerLeft, "%.1f").c_str(), cellText(s.coins, "%.1f").c_str(),
                      s.weaponsArmed, s.reshuffles);
        out << line;
    }
}

} // namespace sim
