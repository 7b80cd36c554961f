/*
 * Runs the command-line parser on made-up argument lists and checks the options, the exit code and
 * the text it writes to two streams. A parse ends either with options or with an exit code and a
 * message, for bad usage as well as for help and version. Tests that need files make them in
 * temporary folders, since the parser looks at the disk for scripts, recordings and screenshot
 * folders. The log level can also come from the environment, so the tests that depend on it set or
 * clear that variable first.
 */
#include "app/Options.hpp"
#include "tests/support/ScopedVariable.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace app {
namespace {

// Sets or clears the log level's environment variable for one case.
struct LogLevelVariable : testing_support::ScopedVariable {
    explicit LogLevelVariable(const char* value) : ScopedVariable("SPDLOG_LEVEL", value) {}
};

// What the parser returned, together with everything it wrote to its output and error streams.
struct Parsed {
    ParsedOptions parsed;
    std::string out;
    std::string err;
};

Parsed parse(std::vector<std::string> args) {
    // The first argument is the program's own name, as on a real command line, so the flags start
    // at index 1.
    args.insert(args.begin(), "vrel");
    // These pointers lead into the strings of args, so args must not change from here until the
    // parser is done.
    std::vector<const char*> argv;
    for (const auto& a : args)
        argv.push_back(a.c_str());
    std::ostringstream out, err;
    // The two texts start empty and are filled below, once the parser has written all it has to
    // say.
    Parsed run{parseOptions(static_cast<int>(argv.size()), argv.data(), out, err), {}, {}};
    run.out = out.str();
    run.err = err.str();
    return run;
}

TEST(OptionsTest, ReadsEveryFlag) {
    const Parsed run =
        parse({"--fullscreen", "--size", "720x1280", "--data-dir", "/tmp/d", "--content", "/tmp/c", "--seed",
               "42", "--mute", "--screenshot", "/tmp/s.png", "--frames", "30", "--no-telemetry"});
    ASSERT_TRUE(run.parsed.options) << run.err;
    const Options& o = *run.parsed.options;
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.size, glm::ivec2(720, 1280));
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.contentDir, "/tmp/c");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_TRUE(o.mute);
    EXPECT_TRUE(o.noTelemetry);
    EXPECT_EQ(o.screenshot, "/tmp/s.png");
    EXPECT_EQ(o.frames, 30);
}

TEST(OptionsTest, DefaultsLeaveTheGameToChoose) {
    const Parsed run = parse({});
    ASSERT_TRUE(run.parsed.options);
    // A size that was not given reads as false, so the caller can tell it from one the player
    // asked for.
    EXPECT_FALSE(run.parsed.options->size);
    EXPECT_FALSE(run.parsed.options->seed);
    EXPECT_FALSE(run.parsed.options->noTelemetry);
    // Without --frames, a screenshot and a benchmark each bring a default frame count of their
    // own.
    EXPECT_EQ(parse({"--screenshot", "x.png"}).parsed.options->frames, defaultScreenshotFrames);
    EXPECT_EQ(parse({"--bench"}).parsed.options->frames, defaultBenchFrames);
}

TEST(OptionsTest, BadFlagsExitWithTwoAndSayWhy) {
    // Cleared so that a bad level in the environment of whoever runs the tests cannot add an error
    // to these cases.
    const LogLevelVariable unset(nullptr);
    const struct {
        std::vector<std::string> args;
        const char* mentions;
    } cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--size", "720"}, "WIDTHxHEIGHT"},
        {{"--size", "10x10"}, "120"},
        {{"--size", "720x1280x3"}, "720x1280x3"},
        {{"--seed", "-3"}, "--seed"},
        {{"--seed", "many"}, "many"},
        {{"--frames", "0", "--screenshot", "a.png"}, "--frames"},
        {{"--frames", "10"}, "--screenshot"},
        {{"--fullscreen", "--window"}, "--window"},
        {{"--bench", "--screenshot", "a.png"}, "--bench"},
        {{"--bench", "--size", "720x1280"}, "--size"},
        {{"--script", "/no/such/script.txt"}, "--script: no such file: /no/such/script.txt"},
        {{"--script", "/tmp"}, "--script: a folder, not a file: /tmp"},
        {{"--screenshot", "/no/such/folder/shot.png"}, "--screenshot: no such folder: /no/such/folder"},
        {{"--screenshot", "/tmp"}, "--screenshot: a folder, not a file: /tmp"},
        {{"--record", "/no/such/folder/run.jsonl"}, "--record: no such folder: /no/such/folder"},
        {{"--replay", "/no/such/run.jsonl"}, "--replay: no such file: /no/such/run.jsonl"},
        {{"--replay", "/tmp"}, "--replay: a folder, not a file: /tmp"},
        {{"--log-level", "loud"}, "--log-level: \"loud\" is not a log level; use trace, debug, info"},
        {{"--log-level"}, "--log-level"},
    };
    // The cases fail for different reasons. "720" is malformed, while "10x10" reads well but is
    // too small, so its message names the minimum of 120. "--frames 10" is fine in itself but
    // needs --screenshot beside it, and --bench refuses both --screenshot and --size. The path
    // cases count on /tmp being a folder and /no/such not existing.
    for (const auto& c : cases) {
        const Parsed run = parse(c.args);
        EXPECT_FALSE(run.parsed.options) << c.args.front();
        EXPECT_EQ(run.parsed.exitCode, badUsageExitCode) << c.args.front();
        EXPECT_NE(run.err.find(c.mentions), std::string::npos) << run.err;
        // Whatever the fault, the message also points to the help.
        EXPECT_NE(run.err.find("--help"), std::string::npos) << run.err;
    }
}

TEST(OptionsTest, HelpAndVersionPrintAndExitCleanly) {
    const Parsed help = parse({"--help"});
    // Options are missing here as they are after an error, so the caller has to go by the exit
    // code: 0 here, badUsageExitCode for bad flags.
    EXPECT_FALSE(help.parsed.options);
    EXPECT_EQ(help.parsed.exitCode, 0);
    EXPECT_NE(help.out.find("--screenshot"), std::string::npos);
    EXPECT_NE(help.out.find("--script FILE"), std::string::npos);
    EXPECT_NE(help.out.find("--log-level LEVEL"), std::string::npos);
    const Parsed version = parse({"--version"});
    EXPECT_EQ(version.parsed.exitCode, 0);
    EXPECT_NE(version.out.find(VREL_VERSION), std::string::npos);
}

TEST(OptionsTest, AScreenshotGoesIntoAFolderThatIsThereAndMakesNone) {
    testing_support::TempDir dir;
    const std::string shot = (dir.path() / "shot.png").string();
    // The picture itself does not exist yet; only its folder has to.
    const Parsed run = parse({"--screenshot", shot});
    ASSERT_TRUE(run.parsed.options) << run.err;
    EXPECT_EQ(run.parsed.options->screenshot, shot);
    EXPECT_TRUE(parse({"--screenshot", "here.png"}).parsed.options) << "the current folder is there";
    const std::string inMissing = (dir.path() / "new" / "shot.png").string();
    EXPECT_FALSE(parse({"--screenshot", inMissing}).parsed.options);
    // Parsing turns the path down and leaves the disk as it was, without making the missing
    // folder.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "new"));
}

TEST(OptionsTest, ARecordingToReplayAndOneToWriteAreTaken) {
    testing_support::TempDir dir;
    const std::string old = (dir.path() / "old.jsonl").string();
    // A recording to replay must exist when the flags are parsed, whereas for one to write only
    // the folder is needed, so new.jsonl is never created here.
    std::ofstream(old) << "{}\n";
    const std::string fresh = (dir.path() / "new.jsonl").string();
    const Parsed replay = parse({"--replay", old});
    ASSERT_TRUE(replay.parsed.options) << replay.err;
    EXPECT_EQ(replay.parsed.options->replay, old);
    // A seed goes with --record but not with --replay, as the cases below show.
    const Parsed record = parse({"--record", fresh, "--seed", "3"});
    ASSERT_TRUE(record.parsed.options) << record.err;
    EXPECT_EQ(record.parsed.options->record, fresh);
    // A replay brings its own seed, preferences and input.
    for (const std::vector<std::string>& extra : {std::vector<std::string>{"--record", fresh},
                                                  {"--seed", "3"},
                                                  {"--bench"},
                                                  {"--script", old},
                                                  {"--data-dir", "/tmp"}}) {
        // Each extra flag is valid by itself, and the files and folders it names are there, so the
        // pairing with --replay is the only thing left to refuse.
        std::vector<std::string> args{"--replay", old};
        args.insert(args.end(), extra.begin(), extra.end());
        const Parsed run = parse(args);
        EXPECT_FALSE(run.parsed.options) << extra[0];
        EXPECT_EQ(run.parsed.exitCode, badUsageExitCode) << extra[0];
        EXPECT_NE(run.err.find("excludes"), std::string::npos) << extra[0] << ": " << run.err;
    }
}

TEST(OptionsTest, AnInputScriptThatIsThereIsTaken) {
    testing_support::TempDir dir;
    const std::string script = (dir.path() / "drag.txt").string();
    // The stream closes at the end of this statement, so the script is on disk before the parser
    // looks for it.
    std::ofstream(script) << "1 press 0.5 0.5\n";
    const Parsed run = parse({"--script", script});
    ASSERT_TRUE(run.parsed.options) << run.err;
    EXPECT_EQ(run.parsed.options->script, script);
}

TEST(OptionsTest, TheLogLevelComesFromTheFlagElseTheEnvironment) {
    using spdlog::level::level_enum;
    // A null environment means the variable is unset, and with no flag either the level is info.
    // The flag wins over the variable, so "warn" is taken although the variable holds "nonsense",
    // and a bad flag fails although the variable holds a good level. Names must match in case:
    // "debug" is a level and "Debug" is not.
    const struct {
        std::vector<std::string> args;
        const char* environment;
        std::optional<level_enum> level; // none: a bad value, exit 2
        const char* mentions;
    } cases[] = {
        {{}, nullptr, level_enum::info, ""},
        {{}, "debug", level_enum::debug, ""},
        {{"--log-level", "off"}, nullptr, level_enum::off, ""},
        {{"--log-level", "trace"}, "error", level_enum::trace, ""},
        {{"--log-level", "warn"}, "nonsense", level_enum::warn, ""},
        {{}, "nonsense", std::nullopt, "SPDLOG_LEVEL: \"nonsense\""},
        {{"--log-level", "Debug"}, "debug", std::nullopt, "--log-level: \"Debug\""},
    };
    for (const auto& c : cases) {
        // Lives for one turn of the loop, so it is in place while this case is parsed.
        const LogLevelVariable variable(c.environment);
        const Parsed run = parse(c.args);
        // Names the case in failure messages by its last argument, which is the level given, and
        // by the variable's value, such as "warn with SPDLOG_LEVEL nonsense".
        const std::string name = (c.args.empty() ? "(no flag)" : c.args.back()) + " with SPDLOG_LEVEL " +
                                 (c.environment ? c.environment : "unset");
        if (c.level) {
            ASSERT_TRUE(run.parsed.options) << name << ": " << run.err;
            EXPECT_EQ(run.parsed.options->logLevel, *c.level) << name;
        } else {
            EXPECT_FALSE(run.parsed.options) << name;
            EXPECT_EQ(run.parsed.exitCode, badUsageExitCode) << name;
            // The message names where the bad value came from, the flag or the variable, and
            // quotes it.
            EXPECT_NE(run.err.find(c.mentions), std::string::npos) << name << ": " << run.err;
        }
    }
}

} // namespace
} // namespace app
