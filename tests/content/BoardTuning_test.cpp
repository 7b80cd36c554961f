/*
 * Checks how the board's tuning files are read and how their faults are worded. Each case writes
 * JSON into a temporary content folder and then calls readBoardTuning for one level, or
 * checkBoardTuning for the whole file. Both add their findings to the fixture's problems list,
 * which the tests search by substring and often count. A rejected value has to leave its field at
 * the fallback while good values beside it still load.
 */
#include "content/BoardTuning.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace {

using testing_support::TempDir;

// A content folder of its own, with only the files a case writes.
class BoardTuningTest : public ::testing::Test {
protected:
    // Creates the parent folders first, since an ofstream does not. The temporary stream closes at
    // the end of its statement, so the text is on disk before the next read.
    void write(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories((dir.path() / relative).parent_path());
        std::ofstream(dir.path() / relative) << text;
    }
    // Matches part of a line, so a case may give only the piece of the message it cares about.
    bool reported(const std::string& part) const {
        return std::any_of(problems.begin(), problems.end(),
                           [&](const std::string& p) { return p.find(part) != std::string::npos; });
    }
    // Joins the problems for failure messages, so that a failed check shows what was reported
    // instead.
    std::string all() const {
        std::string text;
        for (const auto& p : problems)
            text += p + "\n";
        return text;
    }

    // Must stay above resources: members are initialised in order, and resources takes its path
    // from here.
    TempDir dir;
    engine::Resources resources{dir.path()};
    std::vector<std::string> problems;
};

TEST_F(BoardTuningTest, TheShippedTuningLoadsWithoutProblemsAndAppliesTheLevelsWeights) {
    const engine::Resources shipped{VREL_TEST_CONTENT_DIR};
    const content::BoardTuning twelve = content::readBoardTuning(shipped, 12, problems);
    EXPECT_TRUE(problems.empty()) << all();
    EXPECT_FLOAT_EQ(twelve.detectionDistance, 1.5f);
    EXPECT_EQ(twelve.weights.weightKick(), 3);
    EXPECT_EQ(twelve.weights.weightFist(), 1);
    EXPECT_GE(twelve.lineColors.size(), 1u);

    // Level 999 has no weights of its own. The list is not cleared between the two reads, so the
    // check below covers both of them.
    const content::BoardTuning unknown = content::readBoardTuning(shipped, 999, problems);
    EXPECT_TRUE(problems.empty()) << all();
    EXPECT_EQ(unknown.weights.weightKick(), 1) << "a level without an entry uses the board's weights";
}

// Each value is wrong in a different way: text for a number, a word for a colour, a number inside
// a colour list, a number for an object. The two weights fail separate tests, as -1 is whole but
// below 0, while 2.5 is not whole.
TEST_F(BoardTuningTest, BadValuesAreReportedAndKeepTheirDefaults) {
    write("tuning/board.json", R"({"detectionDistance": "far", "camera": {"background": "blue"},
                                   "pointerLine": {"colors": ["#FFFFFF", 3]}, "sizes": 4})");
    write("tuning/level_weights.json", R"({"3": {"weightFist": -1, "weightHeart": 2.5}})");
    const content::BoardTuning tuning = content::readBoardTuning(resources, 3, problems);
    // Most results are compared with a default-constructed tuning, so changing a default does not
    // mean editing these checks.
    const content::BoardTuning defaults;
    EXPECT_FLOAT_EQ(tuning.detectionDistance, defaults.detectionDistance);
    EXPECT_EQ(tuning.background, defaults.background);
    EXPECT_EQ(tuning.lineColors.size(), defaults.lineColors.size());
    EXPECT_EQ(tuning.weights.weightFist(), 1);
    EXPECT_EQ(tuning.weights.weightHeart(), 1);
    EXPECT_TRUE(reported("tuning/board.json: detectionDistance: expected a number")) << all();
    EXPECT_TRUE(reported("tuning/board.json: camera.background: expected a colour")) << all();
    EXPECT_TRUE(reported("tuning/board.json: pointerLine.colors")) << all();
    EXPECT_TRUE(reported("tuning/board.json: sizes: expected an object")) << all();
    EXPECT_TRUE(reported("tuning/level_weights.json: 3.weightFist: -1 is out of range (0 to 1000)")) << all();
    EXPECT_TRUE(reported("tuning/level_weights.json: 3.weightHeart: expected a whole number")) << all();
}

struct RangeCase {
    const char* name;
    const char* board;   // tuning/board.json
    const char* weights; // tuning/level_weights.json
    // May be only the start of the message; the camera size case stops before the limit's number.
    const char* problem;
};

void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << c.name;
}

// Adds only the parameter interface, because the fixture already brings in testing::Test.
class OutOfRange : public BoardTuningTest, public testing::WithParamInterface<RangeCase> {};

// Each value out of its range is named and the field keeps its default; the others still load.
TEST_P(OutOfRange, IsReportedAndTheFieldKeepsItsDefault) {
    write("tuning/board.json", GetParam().board);
    write("tuning/level_weights.json", GetParam().weights);
    const content::BoardTuning tuning = content::readBoardTuning(resources, 3, problems);
    const content::BoardTuning defaults;
    EXPECT_TRUE(reported(GetParam().problem)) << all();
    // Exactly one problem means that the fault is not reported twice and that nothing else in the
    // two files is rejected.
    EXPECT_EQ(problems.size(), 1u) << all();
    EXPECT_EQ(tuning.weights.weightFist(), defaults.weights.weightFist());
    EXPECT_FLOAT_EQ(tuning.tileSize, defaults.tileSize);
    EXPECT_FLOAT_EQ(tuning.origin.x, defaults.origin.x);
    EXPECT_FLOAT_EQ(tuning.cameraSize, defaults.cameraSize);
    EXPECT_FLOAT_EQ(tuning.detectionDistance, 2) << "the good value beside the bad one is kept";
}

// Values are picked around the limits. 1001 is one above the highest weight, and 0 is the first
// size that is not above 0. 4294967297 is 2^32 + 1, which would become a valid 1 if cut to 32 bits
// before the range check. -1e39 is beyond what a float can hold (about 3.4e38), so it too has to
// be checked before it is narrowed.
INSTANTIATE_TEST_SUITE_P(
    Values, OutOfRange,
    testing::Values(
        RangeCase{"HugeLevelWeight", R"({"detectionDistance": 2})", R"({"3": {"weightFist": 2000000000}})",
                  "tuning/level_weights.json: 3.weightFist: 2000000000 is out of range (0 to 1000)"},
        RangeCase{"WeightBeyondInt", R"({"detectionDistance": 2})", R"({"3": {"weightFist": 4294967297}})",
                  "tuning/level_weights.json: 3.weightFist: 4294967297 is out of range (0 to 1000)"},
        RangeCase{"BoardWeight", R"({"detectionDistance": 2, "weights": {"weightFist": 1001}})", "{}",
                  "tuning/board.json: weights.weightFist: 1001 is out of range (0 to 1000)"},
        RangeCase{"ZeroSize", R"({"detectionDistance": 2, "sizes": {"tile": 0}})", "{}",
                  "tuning/board.json: sizes.tile: 0 is out of range (above 0 and at most 1000000)"},
        RangeCase{"NegativeCameraSize", R"({"detectionDistance": 2, "camera": {"orthographicSize": -2.5}})",
                  "{}",
                  "tuning/board.json: camera.orthographicSize: -2.5 is out of range (above 0 and at most"},
        RangeCase{"HugeCoordinate", R"({"detectionDistance": 2, "origin": {"x": 1e7}})", "{}",
                  "tuning/board.json: origin.x: 10000000.0 is out of range (-1000000 to 1000000)"},
        RangeCase{"BeyondAFloat", R"({"detectionDistance": 2, "origin": {"x": -1e39}})", "{}",
                  "tuning/board.json: origin.x: -1e+39 is out of range (-1000000 to 1000000)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike reading one level, the check goes through all entries. Level 1 is fine, 7 has a weight
// above 1000, and "07" and "boss" are not ids, which makes three problems. No level files exist in
// this folder, so keys are judged by their form and not by whether such a level exists.
TEST_F(BoardTuningTest, TheContentCheckSeesEveryLevelsWeightsAndOnlyLevelIdsAsKeys) {
    write("tuning/board.json", "{}");
    write("tuning/level_weights.json",
          R"({"1": {"weightFist": 2}, "7": {"weightKick": 5000}, "07": {}, "boss": {}})");
    content::checkBoardTuning(resources, problems);
    EXPECT_TRUE(reported("tuning/level_weights.json: 7.weightKick: 5000 is out of range (0 to 1000)"))
        << all();
    EXPECT_TRUE(reported("tuning/level_weights.json: 07: is not a level file id")) << all();
    EXPECT_TRUE(reported("tuning/level_weights.json: boss: is not a level file id")) << all();
    EXPECT_EQ(problems.size(), 3u) << all();
}

// Each 0 is within the range of 0 to 1000, so only the four together are at fault: with a total of
// 0 no kind could be drawn. The board file is empty, so the weights fall back to 1 each and add up
// to 4.
TEST_F(BoardTuningTest, ALevelThatWouldDrawNoKindKeepsTheBoardsWeights) {
    write("tuning/board.json", "{}");
    write("tuning/level_weights.json",
          R"({"5": {"weightFist": 0, "weightFistDown": 0, "weightKick": 0, "weightHeart": 0}})");
    const content::BoardTuning tuning = content::readBoardTuning(resources, 5, problems);
    EXPECT_EQ(tuning.weights.weightFist() + tuning.weights.weightFistDown() + tuning.weights.weightKick() +
                  tuning.weights.weightHeart(),
              4);
    EXPECT_TRUE(reported("tuning/level_weights.json: 5: at least one weight must be 1 or more")) << all();
}

// Neither file is written here, and reading still returns a usable tuning along with two problems.
TEST_F(BoardTuningTest, MissingFilesAreReportedAndTheDefaultsUsed) {
    const content::BoardTuning tuning = content::readBoardTuning(resources, 1, problems);
    EXPECT_FLOAT_EQ(tuning.cameraSize, content::BoardTuning{}.cameraSize);
    EXPECT_EQ(problems.size(), 2u) << all();
}

} // namespace
