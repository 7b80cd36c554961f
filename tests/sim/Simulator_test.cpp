/*
 * Runs the whole simulator in-process and checks exit codes, output and the files left behind.
 * simulate() gives sim::runSimulator its arguments and standard input and captures both output
 * streams; the fixtures add temp folders for content, levels and saved data. In these tests exit
 * code 2 stands for arguments or input files that cannot be used as given, and 1 for content that
 * fails its check or a replay that cannot be matched or rerun. The replay tests first record a
 * short game, then play it back as it was or with something changed.
 */
#include "sim/Simulator.hpp"

#include "tests/support/ContentLayer.hpp"
#include "tests/support/ScopedVariable.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <regex>
#include <sstream>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int exitCode;
    std::string out, err;
};

Outcome simulate(std::vector<std::string> args, const std::string& input = {}) {
    args.insert(args.begin(), "vrel-sim");
    // argv points into the strings of args, so args must be complete, program name included, and
    // stay unchanged until the run is over.
    std::vector<const char*> argv;
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    std::istringstream in(input);
    std::ostringstream out, err;
    const int code = sim::runSimulator(static_cast<int>(argv.size()), argv.data(), in, out, err);
    return {code, out.str(), err.str()};
}

// Binary mode writes \n as it is, so a recording that is read, edited and written back differs in
// the edit alone. The unnamed stream closes at the end of the statement, before the simulator
// opens the file; the folder must already exist.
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

// Simulator already derives from testing::Test, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class StartLevel : public Simulator, public testing::WithParamInterface<StartCase> {};

// Level file 1 is where every missing or broken level goes, so neither a game nor a half board
// starts without it.
TEST_P(StartLevel, AnUnplayableLevelFileOneRefusesToStartNamingFileAndLine) {
    const StartCase& c = GetParam();
    const fs::path content = dir.path() / "content";
    testing_support::linkRealContent(content);
    // fs::remove deletes a symlink itself and not the folder it points to, and it throws on a
    // folder that still holds files. The real folder made next keeps the writes below inside the
    // temp folder.
    fs::remove(content / "Levels");
    fs::create_directories(content / "Levels");
    write(content / "Levels" / "2.txt", "SIZE 4/5\n0 0 0 0 0\nSECTIONS 1\n");
    if (c.levelOne)
        write(content / "Levels" / "1.txt", *c.levelOne);
    if (!c.trackOne)
        testing_support::replaceContentFile(content, "tracks/1.json", R"({"waypoints": []})");

    // A game that did start would answer state on the output stream, so the empty out below shows
    // that it never got that far.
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
    // The fault keeps the path inside the content, Levels/1.txt, though the folder passed is
    // called levels; the second message names that folder.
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
    // rfind with position 0 tests for a prefix, so the problem must begin with the file's path.
    // The single newline then shows that the good 1.txt adds no line.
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
    // This is the number of levels in the shipped content, so adding or removing one means
    // changing it here.
    EXPECT_NE(run.err.find("20 levels"), std::string::npos) << run.err;
}

TEST_F(Simulator, CheckContentPrintsEachProblemOnALineAndFails) {
    const fs::path content = dir.path() / "content";
    testing_support::linkRealContent(content);
    testing_support::replaceContentFile(content, "Levels/2.txt", "SIZE 4/5\n0 0 x 0 0\nSECTIONS 1\n");
    // 2000000000 still fits a 32-bit int, so it is the range check that refuses it and not the
    // reading of the number.
    testing_support::replaceContentFile(content, "tuning/level_weights.json",
                                        R"({"4": {"weightHeart": 2000000000}})");
    const Outcome run = simulate({"--check-content", content.string()});
    EXPECT_EQ(run.exitCode, 1);
    // Comparing the whole output also fixes the order, the level's problem before the tuning
    // file's, and that paths are relative to the content folder.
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

// A short game recorded by the simulator: two chains on level 1 and the fight they start.
class Replay : public Simulator {
protected:
    // Plays the script with seed 3 and returns the recording. wait 4 is 240 frames at 60 a second,
    // and with a hash at every 60th frame that gives four hashes; the settles before it add the
    // rest that the tests below count on.
    fs::path record() {
        const fs::path script = dir.path() / "play.txt";
        write(script, "settle\nchain 0 0 1 0 2 0 3 0\nsettle\nchain 1 2 2 2 3 2 3 1 2 1\nwait 4\n");
        const fs::path file = dir.path() / "run.jsonl";
        const Outcome run =
            simulate({"--seed", "3", "--data-dir", dataDir(), "--pref", "FinishedOnboarding=1", "--script",
                      script.string(), "--record", file.string()});
        // EXPECT and not ASSERT, because a failed ASSERT returns without a value and does not
        // compile in a function that returns one.
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return file;
    }

    static std::string read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // The replay's own preferences go to a temp folder; the player's data folder stays untouched.
    testing_support::TempDir home;
    // Declared after home, because members are built in that order and this one needs home's path.
    // Destruction runs the other way, so home outlives it.
    testing_support::ScopedVariable dataHome{"VREL_DATA_DIR", home.path().c_str()};
};

TEST_F(Replay, ARecordedRunReplaysWithEveryHashMatchingAndTouchesNoSaves) {
    const fs::path file = record();
    const std::string text = read(file);
    EXPECT_NE(text.find("\"prefs\":{\"FinishedOnboarding\":1}"), std::string::npos) << text.substr(0, 300);
    EXPECT_NE(text.find("\"press\":["), std::string::npos);
    EXPECT_NE(text.find("{\"frame\":60,\"hash\":\""), std::string::npos);
    // Taken after the recording and compared after the replay, so a replay that wrote to the
    // recorded run's folder would show.
    const std::string savedPrefs = read(dir.path() / "data" / "prefs.json");

    const Outcome run = simulate({"--replay", file.string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::smatch found;
    ASSERT_TRUE(std::regex_search(run.out, found,
                                  std::regex("all ([0-9]+) state hashes match, through frame ([0-9]+)")))
        << run.out;
    EXPECT_GE(std::stoi(found[1]), 5);
    // The replay gets no --data-dir, so VREL_DATA_DIR names the folder where a stray save would
    // land.
    EXPECT_TRUE(fs::is_empty(home.path()));
    EXPECT_EQ(read(dir.path() / "data" / "prefs.json"), savedPrefs);
}

TEST_F(Replay, AHashThatDiffersIsReportedAtItsFrameAndExitsOne) {
    const fs::path file = record();
    std::string text = read(file);
    const std::string line = "{\"frame\":180,\"hash\":\"";
    const auto at = text.find(line);
    ASSERT_NE(at, std::string::npos);
    // This is the first digit of the hash at frame 180. Swapping 0 and 1 makes sure that it
    // changes, whatever was there. The input is left alone, so the game plays the same and the
    // hash 60 frames earlier still matches.
    char& digit = text[at + line.size()];
    digit = digit == '0' ? '1' : '0';
    write(file, text);
    const Outcome run = simulate({"--replay", file.string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("the state first differs at frame 180"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("it last matched at frame 120"), std::string::npos) << run.err;
}

TEST_F(Replay, InputThatLandsElsewhereShowsAtTheNextHash) {
    const fs::path file = record();
    std::string text = read(file);
    // The first press lands a row higher: another chain, another board from that frame on.
    const std::regex press("\\{\"frame\":([0-9]+),\"press\":\\[([-0-9.e]+),([-0-9.e]+)\\]\\}");
    std::smatch found;
    ASSERT_TRUE(std::regex_search(text, found, press));
    // found points into text, so the frame and the new line are taken from it before replace
    // changes the string and makes its iterators invalid.
    const long frame = std::stol(found[1]);
    const std::string moved = "{\"frame\":" + found[1].str() + ",\"press\":[" + found[2].str() + "," +
                              std::to_string(std::stof(found[3]) + 120) + "]}";
    text.replace(found.position(0), found.length(0), moved);
    write(file, text);
    const Outcome run = simulate({"--replay", file.string()});
    EXPECT_EQ(run.exitCode, 1);
    // Rounds up to a multiple of 60, the frame of the next hash. A press at frame 95 gives 154 /
    // 60 * 60 = 120, and one at frame 120 gives 179 / 60 * 60 = 120, since the hash of a frame is
    // expected to include its press.
    const long expected = (frame + 59) / 60 * 60;
    EXPECT_NE(run.err.find("the state first differs at frame " + std::to_string(expected)), std::string::npos)
        << "press at frame " << frame << ": " << run.err;
}

TEST_F(Replay, ARecordingThisBuildCannotRerunStopsWithTheReason) {
    const std::string text = read(record());
    // The newlines before the first press, plus one, give its line number counted from 1.
    const auto pressLine = std::count(text.begin(), text.begin() + text.find("\"press\":["), '\n') + 1;
    // 28 characters take in the name, colon and opening quote (11), sixteen characters of hash and
    // the closing quote.
    const std::string content = text.substr(text.find("\"content\":\""), 28);
    // Ones are used if the recording already holds zeros, so the replacement is sure to differ.
    const std::string otherContent = content.find("0000000000000000") == std::string::npos
                                         ? "\"content\":\"0000000000000000\""
                                         : "\"content\":\"1111111111111111\"";
    // Exit code 1 is for a well-formed recording that does not belong to this build or its
    // content, 2 for a file that cannot be parsed. The extra bracket breaks the JSON of the first
    // press alone, so the message must give that line.
    const struct {
        const char* what;
        std::string from, to;
        int exitCode;
        std::string message;
    } cases[] = {
        {"another version", "\"version\":\"" VREL_VERSION "\"", "\"version\":\"0.0.0-old\"", 1,
         "was recorded by version 0.0.0-old of the game"},
        {"other content", content, otherContent, 1, "was recorded against other content"},
        {"a damaged event", "\"press\":[", "\"press\":[[", 2,
         "bad.jsonl:" + std::to_string(pressLine) + ": not a JSON object"},
    };
    for (const auto& c : cases) {
        std::string changed = text;
        const auto at = changed.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.what;
        changed.replace(at, c.from.size(), c.to);
        const fs::path bad = dir.path() / "bad.jsonl";
        write(bad, changed);
        const Outcome run = simulate({"--replay", bad.string()});
        EXPECT_EQ(run.exitCode, c.exitCode) << c.what;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.what << ": " << run.err;
        EXPECT_EQ(run.out, "") << c.what;
    }
}

TEST_F(Replay, AReplayTakesNoScriptSeedOrPreferences) {
    const fs::path file = record();
    // The flag counts and not its value: "--script -" is refused although "-" is the default.
    for (const std::vector<std::string>& extra : {std::vector<std::string>{"--script", "-"},
                                                  {"--seed", "4"},
                                                  {"--pref", "LEVEL=2"},
                                                  {"--data-dir", dataDir()}}) {
        std::vector<std::string> args{"--replay", file.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        const Outcome run = simulate(args);
        EXPECT_EQ(run.exitCode, 2) << extra[0];
        EXPECT_NE(run.err.find("excludes"), std::string::npos) << extra[0] << ": " << run.err;
    }
}

} // namespace
