/*
 * Plays, stores and merges balance runs, and checks that the way the work is divided does not
 * change the outcome: in separate processes or in this one, in several shards or as one list. A
 * run is identified by its level, strategy and seed, and that key orders the runs and exposes
 * duplicates. Altered content and result files live in temporary folders.
 */
#include "sim/Balance.hpp"

#include "tests/support/ContentLayer.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

using sim::RunResult;
using sim::RunStats;
using sim::Strategy;

RunResult won(int level, std::uint64_t seed) {
    RunResult result{{level, Strategy::Greedy, seed}, {}, {}};
    result.stats.end = RunStats::End::Won;
    result.stats.attempts = 1;
    result.stats.gameSeconds = 5;
    return result;
}

TEST(Balance, ARunPlaysTheSameInItsOwnProcessAsInThisOne) {
    const std::vector<sim::RunKey> keys{{1, Strategy::Casual, 4}, {1, Strategy::Random, 5}};

    const std::vector<RunResult> forked = sim::playRuns(keys, VREL_TEST_CONTENT_DIR, 2);

    ASSERT_EQ(forked.size(), keys.size());
    // Results are matched to keys by position, so playRuns has to return them in the order of the
    // keys, whichever process ends first.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const RunResult here = sim::playRun(keys[i], VREL_TEST_CONTENT_DIR);
        EXPECT_EQ(forked[i].failure, "");
        EXPECT_TRUE(forked[i].stats.won());
        EXPECT_EQ(sim::runJson(forked[i]).dump(), sim::runJson(here).dump());
    }
}

TEST(Balance, ALevelFileThatCannotBePlayedFailsItsRun) {
    testing_support::TempDir dir;
    // The real content goes in first and one level file is then replaced, so that file is the only
    // difference from a normal game.
    testing_support::linkRealContent(dir.path());
    // The header announces four rows of five, but one row follows and it has an x among its
    // numbers.
    testing_support::replaceContentFile(dir.path(), "Levels/7.txt", "SIZE 4/5\n0 x 0 0 0\nSECTIONS 1\n");

    const RunResult run = sim::playRun({7, Strategy::Greedy, 1}, dir.path());

    // Without this failure, the figures of level 1 would be filed under level 7.
    EXPECT_EQ(run.failure, "level file 7 was not played: the game fell back to 1");
}

TEST(Balance, MergingRefusesBadLinesAndRunsReadTwice) {
    testing_support::TempDir dir;
    const auto write = [&](const char* name, const std::vector<RunResult>& runs, const std::string& extra) {
        std::ofstream file(dir.path() / name);
        sim::writeJsonLines(file, runs);
        file << extra;
        return dir.path() / name;
    };
    const auto a = write("a.jsonl", {won(1, 1)}, "");
    // The extra line break leaves an empty line at the end, which reading must accept.
    const auto b = write("b.jsonl", {won(1, 2)}, "\n");
    std::ostringstream err;
    const sim::MergedRuns merged = sim::readRuns({a, b}, err);
    EXPECT_TRUE(merged.ok) << err.str();
    EXPECT_EQ(merged.runs.size(), 2u) << "summary lines are skipped";

    const auto bad = write("bad.jsonl", {}, "{\"kind\":\"run\",\"level\":1}\nnot json\n");
    std::ostringstream badErr;
    // Reading goes on after a fault: the duplicate and both bad lines are reported in one pass.
    EXPECT_FALSE(sim::readRuns({a, a, bad}, badErr).ok);
    EXPECT_NE(
        badErr.str().find(a.string() + ":1: level 1 greedy seed 1 was already read at " + a.string() + ":1"),
        std::string::npos)
        << badErr.str();
    EXPECT_NE(badErr.str().find(bad.string() + ":1: a run line needs a level, a known strategy and a seed"),
              std::string::npos)
        << badErr.str();
    EXPECT_NE(badErr.str().find(bad.string() + ":2: not JSON"), std::string::npos) << badErr.str();
}

TEST(Balance, ShardsTakeEveryRunOnce) {
    const std::vector<sim::RunKey> all = sim::allRuns({1, 2, 3}, 4, 6, {Strategy::Casual, Strategy::Greedy});
    // 3 levels times 3 seeds (4 to 6) times 2 strategies.
    ASSERT_EQ(all.size(), 18u);
    EXPECT_EQ(all.front(), (sim::RunKey{1, Strategy::Greedy, 4})) << "strategies go in their own order";
    std::vector<sim::RunKey> joined;
    for (int i = 1; i <= 4; ++i)
        for (const sim::RunKey& key : sim::shardOf(all, i, 4))
            joined.push_back(key);
    // The full list is in sorted order, so the joined shards are sorted before comparing; a run
    // taken twice or left out would still show.
    std::sort(joined.begin(), joined.end());
    EXPECT_EQ(joined, all);
    // Shard 2 starts at the second key, so keys are dealt out in turn and not cut into blocks.
    EXPECT_EQ(sim::shardOf(all, 2, 4).front(), all[1]);
}

} // namespace
