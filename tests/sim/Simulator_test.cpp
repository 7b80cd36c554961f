#include "sim/Simulator.hpp"

#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>

#include <fstream>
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

TEST_F(Simulator, RefusesToStartWithoutLevelFileOne) {
    const fs::path levels = dir.path() / "levels";
    fs::create_directories(levels);
    write(levels / "2.txt", "SIZE 4/5\n0 0 0 0 0\nSECTIONS 1\n");
    const Outcome run = simulate({"--data-dir", dataDir(), "--levels", levels.string()}, "state\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("no level file 1 in " + levels.string()), std::string::npos) << run.err;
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

} // namespace
