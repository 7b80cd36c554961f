#include "app/Options.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace app {
namespace {

struct Parsed {
    ParsedOptions parsed;
    std::string out;
    std::string err;
};

Parsed parse(std::vector<std::string> args) {
    args.insert(args.begin(), "vrel");
    std::vector<const char*> argv;
    for (const auto& a : args)
        argv.push_back(a.c_str());
    std::ostringstream out, err;
    Parsed run{parseOptions(static_cast<int>(argv.size()), argv.data(), out, err), {}, {}};
    run.out = out.str();
    run.err = err.str();
    return run;
}

TEST(OptionsTest, ReadsEveryFlag) {
    const Parsed run =
        parse({"--fullscreen", "--size", "720x1280", "--data-dir", "/tmp/d", "--content", "/tmp/c", "--seed",
               "42", "--mute", "--screenshot", "/tmp/s.png", "--frames", "30"});
    ASSERT_TRUE(run.parsed.options) << run.err;
    const Options& o = *run.parsed.options;
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.size, glm::ivec2(720, 1280));
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.contentDir, "/tmp/c");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_TRUE(o.mute);
    EXPECT_EQ(o.screenshot, "/tmp/s.png");
    EXPECT_EQ(o.frames, 30);
}

TEST(OptionsTest, DefaultsLeaveTheGameToChoose) {
    const Parsed run = parse({});
    ASSERT_TRUE(run.parsed.options);
    EXPECT_FALSE(run.parsed.options->size);
    EXPECT_FALSE(run.parsed.options->seed);
    EXPECT_EQ(parse({"--screenshot", "x.png"}).parsed.options->frames, defaultScreenshotFrames);
    EXPECT_EQ(parse({"--bench"}).parsed.options->frames, defaultBenchFrames);
}

TEST(OptionsTest, BadFlagsExitWithTwoAndSayWhy) {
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
    };
    for (const auto& c : cases) {
        const Parsed run = parse(c.args);
        EXPECT_FALSE(run.parsed.options) << c.args.front();
        EXPECT_EQ(run.parsed.exitCode, badUsageExitCode) << c.args.front();
        EXPECT_NE(run.err.find(c.mentions), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("--help"), std::string::npos) << run.err;
    }
}

TEST(OptionsTest, HelpAndVersionPrintAndExitCleanly) {
    const Parsed help = parse({"--help"});
    EXPECT_FALSE(help.parsed.options);
    EXPECT_EQ(help.parsed.exitCode, 0);
    EXPECT_NE(help.out.find("--screenshot"), std::string::npos);
    EXPECT_EQ(help.out.find("--script"), std::string::npos); // for checks only, not shown
    const Parsed version = parse({"--version"});
    EXPECT_EQ(version.parsed.exitCode, 0);
    EXPECT_NE(version.out.find(VREL_VERSION), std::string::npos);
}

} // namespace
} // namespace app
