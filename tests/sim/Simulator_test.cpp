#include "sim/Simulator.hpp"

#include "tests/support/ContentLayer.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int exitCode;
    std::string out, err;
};

Outcome simulate(std::vector<std::string> args, const std::string& input = {}) {
    args.insert(args.begin(), "vrel-sim");
    std::vector<const char*> argv;
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    std::istringstream in(input);
    std::ostringstream out, err;
    const int code = sim::runSimulator(static_cast<int>(argv.size()), argv.data(), in, out, err);
    return {code, out.str(), err.str()};
}

void write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

class Simulator : public testing::Test {
protected:
    testing_support::TempDir dir;
    std::string dataDir() const { return (dir.path() / "data").string(); }
};

TEST_F(Simulator, ABadScriptLineStopsItBeforeTheGameStarts) {
    const fs::path script = dir.path() / "play.txt";
    write(script, "# start\nsettle\nchain 1 2 7 2\nstate\nhop\nwait 1e30\n");
    const Outcome run = simulate({"--data-dir", dataDir(), "--script", script.string()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(script.string() + ":3: column 7 is off the board"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(script.string() + ":5: unknown command \"hop\""), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(script.string() + ":6: seconds \"1e30\" is over one hour"), std::string::npos)
        << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(fs::exists(dir.path() / "data" / "prefs.json"));
}

TEST_F(Simulator, AMissingScriptFileIsABadArgument) {
    const Outcome run = simulate({"--data-dir", dataDir(), "--script", (dir.path() / "none.txt").string()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("cannot read the script"), std::string::npos) << run.err;
}

struct StartCase {
    std::string name;
    std::optional<std::string> levelOne; // Levels/1.txt; none: missing
    bool trackOne;                       // tracks/1.json as shipped; else it has no waypoint
    std::string expected;                // the line naming the fault
};

void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.name;
}

class StartLevel : public Simulator, public testing::WithParamInterface<StartCase> {};

// Level file 1 is where every missing or broken level goes, so neither a game nor a half board
// starts without it.
TEST_P(StartLevel, AnUnplayableLevelFileOneRefusesToStartNamingFileAndLine) {
    const StartCase& c = GetParam();
    const fs::path content = dir.path() / "content";
    testing_support::linkRealContent(content);
    fs::remove(content / "Levels");
    fs::create_directories(content / "Levels");
    write(content / "Levels" / "2.txt", "SIZE 4/5\n0 0 0 0 0\nSECTIONS 1\n");
    if (c.levelOne)
        write(content / "Levels" / "1.txt", *c.levelOne);
    if (!c.trackOne)
        testing_support::replaceContentFile(content, "tracks/1.json", R"({"waypoints": []})");

    const Outcome run = simulate({"--data-dir", dataDir(), "--content", content.string()}, "state\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("vrel-sim: " + c.expected), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("level file 1 of " + (content / "Levels").string() + " cannot be played"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(fs::exists(dir.path() / "data" / "prefs.json"));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, StartLevel,
    testing::Values(StartCase{"Missing", std::nullopt, true, "Levels/1.txt: does not exist"},
                    StartCase{"SizeLineWithoutColumns", "SIZE 4\n5 5 5 5 5\nSECTIONS 1\n", true,
                              "Levels/1.txt:1: size line \"SIZE 4\" needs rows and columns"},
                    StartCase{"GridLineNotANumber", "SIZE 4/5\n5 5 5 5 5\n5 x 5 5 5\nSECTIONS 1\n", true,
                              "Levels/1.txt:3: column 1 holds \"x\", which is not a whole number"},
                    StartCase{"NoSectionsLine", "SIZE 4/5\n5 5 5 5 5\n", true,
                              "Levels/1.txt: no \"SECTIONS\" line"},
                    StartCase{"NoUsableTrack", "SIZE 4/5\n5 5 5 5 5\nSECTIONS 1\n", false,
                              "tracks/1.json: waypoints: a track needs at least one waypoint"}),
    [](const auto& info) { return info.param.name; });

TEST_F(Simulator, AnOwnLevelFolderWithoutLevelFileOneIsNamedInTheRefusal) {
    const fs::path levels = dir.path() / "levels";
    fs::create_directories(levels);
    write(levels / "2.txt", "SIZE 4/5\n0 0 0 0 0\nSECTIONS 1\n");
    const Outcome run = simulate({"--data-dir", dataDir(), "--levels", levels.string()}, "state\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("vrel-sim: Levels/1.txt: does not exist"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("level file 1 of " + levels.string() + " cannot be played"), std::string::npos)
        << run.err;
    EXPECT_EQ(run.out, "");
}

TEST_F(Simulator, CheckLevelsPrintsEachProblemAsFileLineWhatAndFails) {
    const fs::path levels = dir.path() / "levels";
    fs::create_directories(levels);
    write(levels / "1.txt", "SIZE 4/5\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\nSECTIONS 1\n");
    write(levels / "2.txt", "SIZE 4/5\n0 0 x 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\nSECTIONS 1\n");
    const Outcome run = simulate({"--check-levels", levels.string()});
    EXPECT_EQ(run.exitCode, 1);
    const std::string expected = (levels / "2.txt").string() + ":2: column 2 holds \"x\"";
    EXPECT_EQ(run.out.rfind(expected, 0), 0u) << run.out;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
    EXPECT_NE(run.err.find("1 problem in"), std::string::npos) << run.err;
}

TEST_F(Simulator, CheckLevelsPassesTheShippedLevels) {
    const Outcome run = simulate({"--check-levels", (fs::path(VREL_TEST_CONTENT_DIR) / "Levels").string()});
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(run.out, "");
}

TEST_F(Simulator, CheckLevelsOfAMissingFolderIsABadArgument) {
    const Outcome run = simulate({"--check-levels", (dir.path() / "nowhere").string()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("Directory does not exist"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
}

TEST_F(Simulator, CheckContentPassesTheShippedContent) {
    const Outcome run = simulate({"--check-content", VREL_TEST_CONTENT_DIR});
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("ok: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find("20 levels"), std::string::npos) << run.err;
}

TEST_F(Simulator, CheckContentPrintsEachProblemOnALineAndFails) {
    const fs::path content = dir.path() / "content";
    testing_support::linkRealContent(content);
    testing_support::replaceContentFile(content, "Levels/2.txt", "SIZE 4/5\n0 0 x 0 0\nSECTIONS 1\n");
    testing_support::replaceContentFile(content, "tuning/level_weights.json",
                                        R"({"4": {"weightHeart": 2000000000}})");
    const Outcome run = simulate({"--check-content", content.string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "Levels/2.txt:2: column 2 holds \"x\", which is not a whole number\n"
                       "tuning/level_weights.json: 4.weightHeart: 2000000000 is out of range (0 to 1000)\n");
    EXPECT_NE(run.err.find("2 problems in " + content.string()), std::string::npos) << run.err;
}

TEST_F(Simulator, CheckContentOfAMissingFolderIsABadArgument) {
    const Outcome run = simulate({"--check-content", (dir.path() / "nowhere").string()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("nowhere"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
}

} // namespace
