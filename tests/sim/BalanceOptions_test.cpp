/*
 * Feeds made-up command lines to the balance option parser and checks the options, the exit code
 * and the error text that come back. The cases go through parse, which puts a program name in
 * front and captures both streams as strings. Accepted lines are compared field by field, while
 * refused ones form a parameterised table that looks for a fragment of the message. A separate
 * test asks the simpler question of whether the arguments call for a balance run at all.
 */
#include "sim/BalanceOptions.hpp"

#include "sim/Options.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace {

struct Parsed {
    sim::ParsedBalanceOptions result;
    std::string out, err;
};

// The list is taken by value, so the program name can go in at the front, where argv[0] belongs,
// without changing the caller's list.
Parsed parse(std::vector<const char*> args) {
    args.insert(args.begin(), "vrel-sim");
    std::ostringstream out, err;
    // Both strings start empty and are filled afterwards, because what the parser wrote can be
    // read only once it has returned.
    Parsed parsed{sim::parseBalanceOptions(static_cast<int>(args.size()), args.data(), out, err), {}, {}};
    parsed.out = out.str();
    parsed.err = err.str();
    return parsed;
}

TEST(BalanceOptions, OnlyTheBalanceFlagsLeadAwayFromTheScript) {
    const auto asks = [](std::vector<const char*> args) {
        args.insert(args.begin(), "vrel-sim");
        return sim::asksForBalance(static_cast<int>(args.size()), args.data());
    };
    EXPECT_TRUE(asks({"--balance"}));
    // One --merge is enough, even after other flags, and the joined form with an equals sign on
    // the next line counts too.
    EXPECT_TRUE(asks({"--seeds", "1-3", "--merge", "a.jsonl"}));
    EXPECT_TRUE(asks({"--merge=a.jsonl"}));
    EXPECT_FALSE(asks({"--seed", "3", "--script", "-"}));
    EXPECT_FALSE(asks({}));
}

TEST(BalanceOptions, DefaultsPlayFiftySeedsOfGreedyAndCasualOnEveryCore) {
    const Parsed parsed = parse({"--balance"});
    // This has to be an ASSERT: the next line dereferences the optional, which must not happen
    // when parsing failed.
    ASSERT_TRUE(parsed.result.options) << parsed.err;
    const sim::BalanceOptions& options = *parsed.result.options;
    EXPECT_EQ(options.firstSeed, 1u);
    EXPECT_EQ(options.lastSeed, 50u);
    EXPECT_EQ(options.strategies, (std::vector<sim::Strategy>{sim::Strategy::Greedy, sim::Strategy::Casual}));
    // Zero is what an unset --jobs leaves behind; typed by hand, --jobs 0 is refused, as the table
    // of faults below checks.
    EXPECT_EQ(options.jobs, 0);
    EXPECT_EQ(options.shardIndex, 1);
    EXPECT_EQ(options.shardCount, 1);
    EXPECT_TRUE(options.merge.empty());
}

TEST(BalanceOptions, ReadsEveryOption) {
    // The current folder is sure to exist, which matters because a missing levels folder is
    // refused. The string also has to outlive the call, since only its c_str pointer is passed.
    const std::string here = std::filesystem::current_path().string();
    const Parsed parsed =
        parse({"--balance", "--levels", here.c_str(), "--seeds", "7-9", "--strategies",
               "random,greedy,random", "--jobs", "3", "--shard", "2/4", "--plot", "curve.svg"});
    ASSERT_TRUE(parsed.result.options) << parsed.err;
    const sim::BalanceOptions& options = *parsed.result.options;
    EXPECT_EQ(options.levelsDir, here);
    EXPECT_EQ(options.firstSeed, 7u);
    EXPECT_EQ(options.lastSeed, 9u);
    // The repeated name is dropped and the order given is kept, so random,greedy,random yields two
    // strategies with Random first.
    EXPECT_EQ(options.strategies, (std::vector<sim::Strategy>{sim::Strategy::Random, sim::Strategy::Greedy}));
    EXPECT_EQ(options.jobs, 3);
    EXPECT_EQ(options.shardIndex, 2);
    EXPECT_EQ(options.shardCount, 4);
    EXPECT_EQ(options.plot, "curve.svg");

    // A lone number is a range of one seed: 5 gives 5 both as first and as last.
    const Parsed single = parse({"--balance", "--seeds", "5"});
    ASSERT_TRUE(single.result.options) << single.err;
    EXPECT_EQ(single.result.options->firstSeed, 5u);
    EXPECT_EQ(single.result.options->lastSeed, 5u);
}

struct BadArguments {
    std::vector<const char*> args;
    std::string expected; // a part of the message on the error stream
};

class BadBalanceOptions : public testing::TestWithParam<BadArguments> {};

TEST_P(BadBalanceOptions, ExitWithTwoAndSayWhy) {
    const Parsed parsed = parse(GetParam().args);
    EXPECT_FALSE(parsed.result.options);
    EXPECT_EQ(parsed.result.exitCode, sim::exitBadArguments);
    EXPECT_NE(parsed.err.find(GetParam().expected), std::string::npos) << parsed.err;
}

// The shard cases sit just outside both ends of the range: 3/2 is above the count and 0/2 below 1.
// A comma at the end of the strategies counts as an empty name and is refused. The --merge case
// with --seeds names a file of the content folder, because it is the clash of flags that should be
// reported there and not a missing file.
INSTANTIATE_TEST_SUITE_P(
    Faults, BadBalanceOptions,
    testing::Values(
        BadArguments{{"--balance", "--seeds", "5-1"}, "--seeds \"5-1\": the first seed is above the last"},
        BadArguments{{"--balance", "--seeds", "1-"}, "--seeds \"1-\" needs the form FIRST-LAST"},
        BadArguments{{"--balance", "--seeds", "-4"}, "needs the form FIRST-LAST"},
        BadArguments{{"--balance", "--seeds", "a-b"}, "needs the form FIRST-LAST"},
        BadArguments{{"--balance", "--shard", "3/2"},
                     "--shard \"3/2\": the slice must lie from 1 to the count"},
        BadArguments{{"--balance", "--shard", "0/2"}, "the slice must lie from 1 to the count"},
        BadArguments{{"--balance", "--shard", "2"}, "--shard \"2\" needs the form I/N"},
        BadArguments{{"--balance", "--strategies", "greedy,clever"},
                     "--strategies: \"clever\" is not a strategy (they are greedy, casual, random)"},
        BadArguments{{"--balance", "--strategies", "greedy,"}, "\"\" is not a strategy"},
        BadArguments{{"--balance", "--jobs", "0"}, "--jobs"},
        BadArguments{{"--balance", "--levels", "/no/such/folder"}, "/no/such/folder"},
        BadArguments{{"--merge", "/no/such/file.jsonl"}, "/no/such/file.jsonl"},
        BadArguments{{"--merge", VREL_TEST_CONTENT_DIR "/enemies.json", "--seeds", "1-2"}, "excludes"},
        BadArguments{{"--balance", "--seed", "3"}, "--seed"}));

} // namespace
