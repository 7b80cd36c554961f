/*
 * Checks the two forms in which finished runs are reported: a JSON line that must survive being
 * written and read back, and summaries that condense many runs into one entry per level and
 * strategy. No game is played here; the runs are built by hand with round figures, so the expected
 * averages can be worked out on paper.
 */
#include "sim/BalanceReport.hpp"

#include <gtest/gtest.h>

namespace {

using json = nlohmann::ordered_json;
using sim::RunResult;
using sim::RunStats;
using sim::Strategy;

// Fights, health lost and reshuffles are derived from the attempts to keep the averages
// predictable: 3 attempts give 6 fights, 90 health lost and 2 reshuffles.
RunResult run(int level, Strategy strategy, std::uint64_t seed, RunStats::End end, int attempts,
              double seconds, int chains) {
    RunResult result{{level, strategy, seed}, {}, {}};
    result.stats.end = end;
    result.stats.attempts = attempts;
    result.stats.gameSeconds = seconds;
    result.stats.chains = chains;
    result.stats.fights = 2 * attempts;
    result.stats.fightHealthLost = 30 * attempts;
    result.stats.powerLeft = end == RunStats::End::Won ? 3 : 0;
    result.stats.coins = 10;
    result.stats.weaponsArmed = 1;
    result.stats.reshuffles = attempts - 1;
    return result;
}

TEST(BalanceReport, ARunLineReadsBackAsTheRunItWrites) {
    // A failed run carries only its key and the reason, and must make the round trip as well.
    RunResult failed{{4, Strategy::Random, 9}, {}, "its process was ended by signal 11 (Segmentation fault)"};
    for (const RunResult& original :
         {run(3, Strategy::Casual, 7, RunStats::End::OutOfTime, 2, 1200.0004, 480),
          run(20, Strategy::Greedy, 50, RunStats::End::Won, 1, 33.25, 29), failed}) {
        const json line = sim::runJson(original);
        const sim::ParsedRun parsed = sim::parseRun(json::parse(line.dump()));
        ASSERT_TRUE(parsed.run) << parsed.error << " in " << line.dump();
        // Text is compared with text, so a figure such as 1200.0004 may be rounded when written,
        // as long as writing it again gives the same digits.
        EXPECT_EQ(sim::runJson(*parsed.run).dump(), line.dump());
        EXPECT_EQ(parsed.run->key, original.key);
        EXPECT_EQ(parsed.run->failure, original.failure);
    }
    EXPECT_FALSE(sim::parseRun(json::parse(R"({"kind":"run","level":1,"strategy":"clever","seed":1})")).run);
    EXPECT_FALSE(sim::parseRun(json::parse(R"({"kind":"summary","level":1})")).run);
}

TEST(BalanceReport, SummariesCountWinsPerAttemptAndTimePerWin) {
    const std::vector<RunResult> runs{
        run(2, Strategy::Casual, 1, RunStats::End::Won, 1, 20, 10),
        run(2, Strategy::Casual, 2, RunStats::End::Won, 3, 70, 30),
        run(2, Strategy::Casual, 3, RunStats::End::OutOfAttempts, 10, 300, 100),
        {{2, Strategy::Casual, 4}, {}, "its process printed no result for it"},
        run(1, Strategy::Greedy, 1, RunStats::End::Won, 1, 5, 6),
    };

    const std::vector<sim::LevelSummary> summaries = sim::summarise(runs);

    // The greedy run of level 1 was given last but its summary comes first, so the result is
    // ordered by level.
    ASSERT_EQ(summaries.size(), 2u);
    EXPECT_EQ(summaries[0].level, 1);
    const sim::LevelSummary& casual = summaries[1];
    EXPECT_EQ(casual.strategy, Strategy::Casual);
    EXPECT_EQ(casual.runs, 4);
    EXPECT_EQ(casual.won, 2);
    EXPECT_EQ(casual.cut, 1);
    EXPECT_EQ(casual.failed, 1);
    // 1 + 3 + 10 attempts; the failed run adds none.
    EXPECT_EQ(casual.attempts, 14);
    EXPECT_DOUBLE_EQ(casual.winRate, 2.0 / 14);
    EXPECT_DOUBLE_EQ(*casual.attemptsToWin, 2.0);
    // The lost run's time is charged to the wins: 20 + 70 + 300 = 390 seconds over 2 wins. Chains
    // are shared out the same way.
    EXPECT_DOUBLE_EQ(*casual.secondsPerWin, 390.0 / 2);
    EXPECT_DOUBLE_EQ(*casual.chainsPerWin, 140.0 / 2);
    EXPECT_DOUBLE_EQ(*casual.healthPerFight, 15.0);
    EXPECT_DOUBLE_EQ(*casual.powerLeft, 3.0);
    // Here the divisor is the three runs that were played: (0 + 2 + 9) / 3.
    EXPECT_DOUBLE_EQ(casual.reshuffles, 11.0 / 3);

    // Without a win the rate is a plain 0, but a figure per win has no divisor, so it stays unset
    // and is printed as null.
    const sim::LevelSummary none =
        sim::summarise({run(5, Strategy::Random, 1, RunStats::End::OutOfTime, 1, 600, 0)})[0];
    EXPECT_EQ(none.winRate, 0);
    EXPECT_FALSE(none.secondsPerWin) << "no win, no time per win";
    EXPECT_EQ(sim::summaryJson(none)["secondsPerWin"], nullptr);
}

} // namespace
