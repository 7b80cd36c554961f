/*
 * Loads a whole board scene with a good level file 1 and a varying level file 7, then checks which
 * of the two is played and what the log says about file 7. For each case the files and the LEVELID
 * preference are written first and the scene is loaded after them. A case that does not play must
 * end on file 1 with the fall-back message in the log.
 */
#include "board/LevelFile.hpp"
#include "flow/LevelController.hpp"
#include "tests/support/BoardFixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using testing_support::BoardFixture;

const std::string levelOne = "SIZE 4/5\n5 4 6 7 5\n4 6 7 5 4\n6 7 5 4 6\n7 5 4 6 7\nSECTIONS 1\n";
const std::string levelSeven = "SIZE 4/5\n7 7 7 7 7\n6 6 6 6 6\n4 4 4 4 4\n5 5 5 5 5\nSECTIONS 1\n";

std::string repeated(const std::string& text, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i)
        out += text;
    return out;
}

// How the board's loader holds a level file to the reader's limits and tells what it found.
struct AtLoadCase {
    std::string name;
    std::string text;                // of level file 7
    bool plays;                      // level file 7 is played; otherwise file 1 is
    std::vector<std::string> logged; // every log line that names the file, besides the fall-back's
};

void PrintTo(const AtLoadCase& c, std::ostream* os) {
    *os << c.name;
}

class LevelFileAtLoad : public BoardFixture, public testing::WithParamInterface<AtLoadCase> {};

TEST_P(LevelFileAtLoad, KeepsToTheLimitsAndLogsWhatItFound) {
    const AtLoadCase& c = GetParam();
    // File 1 has to be good in each case, since it is what gets played when file 7 is rejected.
    writeLevel(1, levelOne);
    writeLevel(7, c.text);
    rt().prefs().setInt("LEVELID", 7);
    loadBoardScene();
    step(21);

    EXPECT_EQ(LevelController::_instance->levelID, c.plays ? 7 : 1);
    for (const std::string& line : c.logged) {
        EXPECT_TRUE(logHas(line)) << line;
    }
    if (!c.plays) {
        EXPECT_TRUE(logHas("Levels/7.txt is malformed; playing level file 1 instead"));
    }
    const auto& log = rt().log().recent();
    const auto naming = std::count_if(log.begin(), log.end(), [](const std::string& line) {
        return line.find("Levels/7.txt") != std::string::npos;
    });
    // The exact count makes an unexpected extra line fail as well. The fall-back message names
    // file 7 too, so OverTheSizeLimit expects 1 + 1 = 2 lines, while Plain expects 0.
    EXPECT_EQ(naming, static_cast<long>(c.logged.size()) + (c.plays ? 0 : 1)) << "one line per problem";
}

// The size case adds 100000 lines of 10 bytes, about 1000000 bytes against a limit of 65536. The
// long line is 300 times two characters, so 600, and its quote stops after 40 times two, so 80.
INSTANTIATE_TEST_SUITE_P(
    Files, LevelFileAtLoad,
    testing::Values(
        AtLoadCase{"Plain", levelSeven, true, {}},
        AtLoadCase{"ByteOrderMark", "\xEF\xBB\xBF" + levelSeven, true, {}},
        AtLoadCase{"GapUnderBlockers",
                   "SIZE 4/5\n0 0 0 0 0\n0 1 1 1 0\n0 0 0 0 0\n0 0 0 0 0\nSECTIONS 1\n",
                   true,
                   {"Levels/7.txt:4: column 2, row 1 can never receive a block"}},
        // A megabyte of good grid lines: one problem, and the lines are never looked at one by one.
        AtLoadCase{"OverTheSizeLimit",
                   levelSeven + repeated("5 5 5 5 5\n", 100000),
                   false,
                   {"Levels/7.txt: is larger than 64 KiB"}},
        AtLoadCase{
            "OverTheLineLimit",
            "SIZE 4/5\n" + repeated("5 ", 300) + "\n6 6 6 6 6\nSECTIONS 1\n",
            false,
            {"Levels/7.txt:2: the line is 600 characters long, over the 256 a level line may hold: \"" +
             repeated("5 ", 40) + "\"..."}},
        AtLoadCase{"BytesThatAreNotUtf8",
                   "SIZE 4/5\n5 5 \xff 5 5\n6 6 6 6 6\nSECTIONS 1\n",
                   false,
                   {"Levels/7.txt:2: column 2 holds \"\\xff\", which is not a whole number"}}),
    [](const auto& info) { return info.param.name; });

} // namespace
