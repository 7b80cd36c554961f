/*
 * Pins down how the simulator's command line turns into options, an exit code and messages. The
 * tests go through parse(), which adds the program name, calls sim::parseOptions with string
 * streams and hands back the result with the captured text. Empty options mean that the run ends
 * there, and the exit code tells why: 0 for help and version, sim::exitBadArguments for a fault.
 * The log level can also come from the SPDLOG_LEVEL environment variable, so the tests that depend
 * on it set that variable themselves.
 */
#include "sim/Options.hpp"
#include "tests/support/ScopedVariable.hpp"

#include <gtest/gtest.h>

#include <optional>

#include <sstream>

namespace {

struct Parsed {
    sim::ParsedOptions result;
    std::string out, err;
};

// The arguments are taken by value so the program name can go in front, where argv[0] belongs. The
// text is copied out of the streams after the call has written to them.
Parsed parse(std::vector<const char*> args) {
    args.insert(args.begin(), "vrel-sim");
    std::ostringstream out, err;
    Parsed parsed{sim::parseOptions(static_cast<int>(args.size()), args.data(), out, err), {}, {}};
    parsed.out = out.str();
    parsed.err = err.str();
    return parsed;
}

TEST(Options, DefaultsReadStandardInputWithSeedOne) {
    const Parsed parsed = parse({});
    // ASSERT ends the test when options is empty, because the lines below dereference it.
    ASSERT_TRUE(parsed.result.options);
    EXPECT_EQ(parsed.result.options->script, "-");
    EXPECT_EQ(parsed.result.options->seed, 1u);
    EXPECT_TRUE(parsed.result.options->dataDir.empty());
    EXPECT_TRUE(parsed.result.options->levelsDir.empty());
    EXPECT_TRUE(parsed.result.options->prefs.empty());
    EXPECT_FALSE(parsed.result.options->noTelemetry);
}

TEST(Options, ReadsEveryOptionAndKeepsPrefsInOrder) {
    // --levels is refused when its folder does not exist, so the test passes one that is there.
    // The string must outlive the call, since the argument list holds a pointer into it.
    const std::string here = std::filesystem::current_path().string();
    const Parsed parsed = parse({"--seed", "42", "--data-dir", "/tmp/somewhere", "--pref",
                                 "FinishedOnboarding=1", "--pref", "LEVEL=-3", "--pref", "LEVEL=4",
                                 "--levels", here.c_str(), "--script", "play.txt", "--no-telemetry"});
    ASSERT_TRUE(parsed.result.options) << parsed.err;
    const sim::Options& options = *parsed.result.options;
    EXPECT_EQ(options.seed, 42u);
    EXPECT_EQ(options.dataDir, "/tmp/somewhere");
    EXPECT_EQ(options.levelsDir, here);
    EXPECT_EQ(options.script, "play.txt");
    EXPECT_TRUE(options.noTelemetry);
    // LEVEL is given twice and both entries stay, in command line order, which a map could not
    // hold.
    const std::vector<std::pair<std::string, int>> prefs = {
        {"FinishedOnboarding", 1}, {"LEVEL", -3}, {"LEVEL", 4}};
    EXPECT_EQ(options.prefs, prefs);
}

TEST(Options, TakesEverySeedAnUnsignedSixtyFourBitNumberHolds) {
    // The two ends of the range: 18446744073709551615 is 2^64 - 1, the same value as ~0ull. One
    // more is refused in the fault cases below.
    for (const auto& [text, seed] : {std::pair{"0", 0ull}, std::pair{"18446744073709551615", ~0ull}}) {
        const Parsed parsed = parse({"--seed", text});
        ASSERT_TRUE(parsed.result.options) << parsed.err;
        EXPECT_EQ(parsed.result.options->seed, seed);
    }
}

TEST(Options, HelpAndVersionExitWithZero) {
    const Parsed help = parse({"--help"});
    EXPECT_FALSE(help.result.options);
    EXPECT_EQ(help.result.exitCode, 0);
    EXPECT_NE(help.out.find("--check-levels"), std::string::npos);
    EXPECT_NE(help.out.find("settle-fight"), std::string::npos);

    const Parsed version = parse({"--version"});
    EXPECT_FALSE(version.result.options);
    EXPECT_EQ(version.result.exitCode, 0);
    EXPECT_NE(version.out.find("vrel-sim"), std::string::npos);
}

struct BadArguments {
    std::vector<const char*> args;
    std::string expected; // a part of the message on the error stream
};

class BadOptions : public testing::TestWithParam<BadArguments> {};

TEST_P(BadOptions, ExitWithTwoAndSayWhy) {
    // Unset for the test: a bad level in the caller's environment is a fault of its own with the
    // same exit code, and would mix with the one the case sets up.
    const testing_support::ScopedVariable logLevel("SPDLOG_LEVEL", nullptr);
    const Parsed parsed = parse(GetParam().args);
    EXPECT_FALSE(parsed.result.options);
    EXPECT_EQ(parsed.result.exitCode, sim::exitBadArguments);
    EXPECT_NE(parsed.err.find(GetParam().expected), std::string::npos) << parsed.err;
}

// Several cases sit just past a limit: 99999999999 does not fit a 32-bit int, and
// 18446744073709551616 is one above the largest seed. A seed may carry no sign, not even in +3,
// while a preference value may be negative. VREL_TEST_CONTENT_DIR is joined to the texts by
// literal concatenation, so it must expand to a string literal.
INSTANTIATE_TEST_SUITE_P(
    Faults, BadOptions,
    testing::Values(
        BadArguments{{"--sed", "3"}, "--sed"}, BadArguments{{"--seed", "many"}, "--seed"},
        BadArguments{{"--seed"}, "--seed"}, BadArguments{{"stray"}, "stray"},
        BadArguments{{"--levels", "/no/such/folder"}, "/no/such/folder"},
        BadArguments{{"--content", "/no/such/folder"}, "/no/such/folder"},
        BadArguments{{"--pref", "LEVEL"}, "needs the form KEY=VALUE"},
        BadArguments{{"--pref", "=3"}, "has no key"},
        BadArguments{{"--pref", "LEVEL=two"}, "the value \"two\" is not a whole number"},
        BadArguments{{"--pref", "LEVEL="}, "the value \"\" is not a whole number"},
        BadArguments{{"--pref", "LEVEL=99999999999"}, "is not a whole number"},
        BadArguments{{"--seed", "-1"}, "--seed: \"-1\" is not a whole number from 0 to 18446744073709551615"},
        BadArguments{{"--seed", "18446744073709551616"}, "is not a whole number from 0 to"},
        BadArguments{{"--seed", "+3"}, "--seed: \"+3\" is not a whole number"},
        BadArguments{{"--seed", "2.5"}, "--seed: \"2.5\" is not a whole number"},
        BadArguments{{"--script", VREL_TEST_CONTENT_DIR},
                     "--script: \"" VREL_TEST_CONTENT_DIR "\" is a folder, not a script file"},
        BadArguments{{"--check-levels", "/no/such/folder"},
                     "--check-levels: Directory does not exist: /no/such/folder"},
        BadArguments{{"--check-levels", VREL_TEST_CONTENT_DIR "/enemies.json"},
                     "--check-levels: Directory is actually a file"},
        BadArguments{{"--check-levels", VREL_TEST_CONTENT_DIR, "--script", "y"}, "excludes"},
        BadArguments{{"--record", "/no/such/folder/run.jsonl"}, "--record: no such folder: /no/such/folder"},
        BadArguments{{"--record", VREL_TEST_CONTENT_DIR},
                     "--record: \"" VREL_TEST_CONTENT_DIR "\" is a folder, not a file to record into"},
        BadArguments{{"--replay", "a.jsonl", "--record", "b.jsonl"}, "excludes"},
        BadArguments{{"--log-level", "loud"},
                     "vrel-sim: --log-level: \"loud\" is not a log level; use trace, debug"},
        BadArguments{{"--log-level"}, "--log-level"}));

// The flag wins, and the variable is then not even judged: debug with nonsense in the environment
// still parses. With neither, the level is info.
TEST(Options, TheLogLevelComesFromTheFlagElseTheEnvironment) {
    using spdlog::level::level_enum;
    const struct {
        std::vector<const char*> args;
        const char* environment;
        std::optional<level_enum> level; // none: a bad value, exit 2
    } cases[] = {
        {{}, nullptr, level_enum::info},
        {{}, "trace", level_enum::trace},
        {{"--log-level", "error"}, "trace", level_enum::err},
        {{"--log-level", "debug"}, "nonsense", level_enum::debug},
        {{}, "nonsense", std::nullopt},
    };
    for (const auto& c : cases) {
        const testing_support::ScopedVariable variable("SPDLOG_LEVEL", c.environment);
        const Parsed parsed = parse(c.args);
        const std::string name = std::string(c.args.empty() ? "(no flag)" : c.args.back()) +
                                 " with SPDLOG_LEVEL " + (c.environment ? c.environment : "unset");
        if (c.level) {
            ASSERT_TRUE(parsed.result.options) << name << ": " << parsed.err;
            EXPECT_EQ(parsed.result.options->logLevel, *c.level) << name;
        } else {
            EXPECT_FALSE(parsed.result.options) << name;
            EXPECT_EQ(parsed.result.exitCode, sim::exitBadArguments) << name;
            // The text is fixed, so a further bad case needs the same value or a change here. The
            // message has to name the variable, as no flag was given.
            EXPECT_NE(parsed.err.find("SPDLOG_LEVEL: \"nonsense\" is not a log level"), std::string::npos)
                << name << ": " << parsed.err;
        }
    }
}

} // namespace
