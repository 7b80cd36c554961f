/*
 * Checks how a level file becomes a board, frame by frame, and what is played when the file, its
 * track or its weights cannot be used. The build consumes the file from its last line upwards and
 * places one cell per frame, so the tests count frames to know how far it has come: twenty for the
 * cells and one more for the hidden row. A level that cannot be used is replaced by level file 1,
 * and the tests check the picture, the saved ids and the log for that. With file 1 unusable too,
 * the board stays empty. Files and preferences have to be in place before the scene loads.
 */
#include "flow/LevelController.hpp"
#include "runner/VrelLevelGenerator.hpp"
#include "runner/VrelSection.hpp"
#include "tests/support/BoardFixture.hpp"
#include "tests/support/ContentLayer.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using testing_support::BoardFixture;
using testing_support::replaceContentFile;

// Four distinct rows, top row first as in a file: Heart, Kick, FistDown, Fist from the top.
const std::string fourRows = "7 7 7 7 7\n6 6 6 6 6\n4 4 4 4 4\n5 5 5 5 5\n";
// Each row is the one above shifted by one, so a row or column read in the wrong order would show
// in the picture.
const std::string levelOne = "SIZE 4/5\n5 4 6 7 5\n4 6 7 5 4\n6 7 5 4 6\n7 5 4 6 7\nSECTIONS 1\n";
const std::string levelOnePicture = "FDKHF/DKHFD/KHFDK/HFDKH";

// Adds no setup of its own, so each test writes its files and loads the scene itself.
class GridLoading : public BoardFixture {};

TEST_F(GridLoading, BuildsOneCellPerFrameBottomRowFirstThenTheHiddenRow) {
    writeLevel(1, "SIZE 4/5\n" + fourRows + "SECTIONS 1\n");
    loadBoardScene();
    // Loading alone places nothing; the first cell comes with the first step.
    EXPECT_TRUE(board().allBlocks.empty());

    for (int cell = 0; cell < 20; ++cell) {
        step();
        ASSERT_EQ(board().allBlocks.size(), static_cast<std::size_t>(cell + 1)) << "frame " << cell + 1;
        // The newest block must sit on the tile with the same number as the frame just run, which
        // fixes the order: left to right, bottom row first.
        EXPECT_EQ(board().allBlocks.back()->tile.get(), board().allTiles[cell].get()) << "cell " << cell;
        EXPECT_FALSE(tile(0, 4).alreadyPopulated);
    }
    EXPECT_EQ(picture(), "HHHHH/KKKKK/DDDDD/FFFFF");

    // The hidden row, row 4, arrives as a whole on frame 21, bringing 20 blocks to 25. Its kinds
    // are drawn and not read from the file, and a bonus block is not allowed among them.
    step();
    EXPECT_EQ(board().allBlocks.size(), 25u);
    for (int column = 0; column < 5; ++column) {
        EXPECT_TRUE(tile(column, 4).alreadyPopulated);
        ASSERT_NE(blockAt(column, 4), nullptr);
        EXPECT_NE(blockAt(column, 4)->type, Block::Bonus);
    }
}

TEST_F(GridLoading, TheCellWaitRunsOnGameTime) {
    writeLevel(1, "SIZE 4/5\n" + fourRows + "SECTIONS 1\n");
    rt().setTimeScale(0.5f);
    loadBoardScene();
    step();
    EXPECT_EQ(board().allBlocks.size(), 1u);
    // Half-speed frames advance game time by 1/120 s, less than the 0.01 s wait.
    step();
    EXPECT_EQ(board().allBlocks.size(), 1u);
    // The second half-speed frame brings the wait to 2/120 s, about 0.017 s, which is past 0.01 s.
    // At full speed a single frame of 1/60 s is already enough, which gives one cell per frame.
    step();
    EXPECT_EQ(board().allBlocks.size(), 2u);
}

struct SectionsCase {
    std::string name;
    std::string text;
    int frame;               // the frame on which the section count arrives
    std::size_t cellsBefore; // cells placed by the frame before it
};

void PrintTo(const SectionsCase& c, std::ostream* os) {
    *os << c.name;
}

class SectionsLine : public BoardFixture, public testing::WithParamInterface<SectionsCase> {};

TEST_P(SectionsLine, TakesEffectWhenTheBuildReachesIt) {
    writeLevel(1, GetParam().text);
    loadBoardScene();
    const LevelController& flow = *LevelController::_instance;
    step(GetParam().frame - 1);
    // Until its line is reached the count holds 3, so the cases use 7 to tell a value that was
    // read from that starting value.
    EXPECT_EQ(flow.sectionsCount, 3);
    EXPECT_EQ(board().allBlocks.size(), GetParam().cellsBefore);
    step();
    EXPECT_EQ(flow.sectionsCount, 7);
}

// Lines below the section line are handled before it. With two grid lines below, ten cells come
// first and the count changes on frame 11. With four below, it changes on frame 21, and with none,
// on frame 1 together with the first cell.
INSTANTIATE_TEST_SUITE_P(
    Positions, SectionsLine,
    testing::Values(
        SectionsCase{"LastLineBeforeTheFirstCell", "SIZE 4/5\n" + fourRows + "SECTIONS 7\n", 1, 0},
        SectionsCase{"FirstLineAfterTheLastCell", "SECTIONS 7\nSIZE 4/5\n" + fourRows, 21, 20},
        SectionsCase{"BetweenRowsOneAndTwo",
                     "SIZE 4/5\n7 7 7 7 7\n6 6 6 6 6\nSECTIONS 7\n4 4 4 4 4\n5 5 5 5 5\n", 11, 10}),
    [](const auto& info) { return info.param.name; });

TEST_F(GridLoading, SizeLineGivesRowsThenColumnsOnceTheBuildReachesIt) {
    writeLevel(1, "SIZE 3/4\n" + fourRows + "SECTIONS 1\n");
    loadBoardScene();
    // The size line heads the file and is thus read last, after all twenty cells, so both limits
    // are still unset here. The two numbers differ in this test so that swapped rows and columns
    // would be noticed.
    step(20);
    EXPECT_EQ(board().maxRows, 0);
    step();
    EXPECT_EQ(board().maxRows, 3);
    EXPECT_EQ(board().maxCols, 4);
}

struct CodeCase {
    int code;
    char letter;      // as in picture(); '?' for any ordinary kind
    float bonusValue; // for bonus blocks
    int health;       // for covers
};

void PrintTo(const CodeCase& c, std::ostream* os) {
    *os << "code " << c.code;
}

class CellCode : public BoardFixture, public testing::WithParamInterface<CodeCase> {};

TEST_P(CellCode, CreatesWhatTheCodeSays) {
    const CodeCase& c = GetParam();
    // The one grid line is the bottom row, so the code under test is the first cell and exists
    // after a single step.
    writeLevel(1, "SIZE 4/5\n" + std::to_string(c.code) + " 5 5 5 5\nSECTIONS 1\n");
    loadBoardScene();
    step();
    const Tile& cell = tile(0, 0);
    EXPECT_EQ(cell.isLocked, c.letter == '#');
    EXPECT_EQ(cell.isBreakable, c.letter == 'C');
    // A lock puts one object into the blockers container and a cover adds one entry to
    // breakableBlocks. The checks for zero make sure that no other code leaves either behind.
    EXPECT_EQ(board().blockersContainer->children().size(), c.letter == '#' ? 1u : 0u);
    EXPECT_EQ(board().breakableBlocks.size(), c.letter == 'C' ? 1u : 0u);
    if (c.letter == 'C') {
        EXPECT_EQ(cell.blockHealth, c.health);
    }
    const Block* block = cell.block.get();
    // Locked, covered and open cells hold no block, so the checks on kind and bonus value do not
    // apply to them.
    if (c.letter == '#' || c.letter == 'C' || c.letter == '.') {
        EXPECT_EQ(block, nullptr);
        return;
    }
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->tile.get(), &cell);
    if (c.letter == '?') {
        EXPECT_NE(block->type, Block::Bonus);
        EXPECT_NE(block->type, Block::Random);
        return;
    }
    EXPECT_EQ(letterAt(0, 0), c.letter);
    if (c.letter == 'B') {
        EXPECT_EQ(block->bonusValue, c.bonusValue);
    } else {
        EXPECT_EQ(block->bonusValue, 0) << "an ordinary kind ignores the bonus value it is given";
    }
}

// Codes 1 and 14 both lock the cell, and 15 and -1 both leave it open. Codes 2 and 3 make covers
// with a health of 2 and 1, so the higher code is the weaker cover.
INSTANTIATE_TEST_SUITE_P(Codes, CellCode,
                         testing::Values(CodeCase{0, '?'}, CodeCase{1, '#'}, CodeCase{2, 'C', 0, 2},
                                         CodeCase{3, 'C', 0, 1}, CodeCase{4, 'D'}, CodeCase{5, 'F'},
                                         CodeCase{6, 'K'}, CodeCase{7, 'H'}, CodeCase{8, 'B', 2},
                                         CodeCase{9, 'B', 4}, CodeCase{10, 'B', 6}, CodeCase{11, 'B', 8},
                                         CodeCase{12, 'B', 10}, CodeCase{13, 'B', 99}, CodeCase{14, '#'},
                                         CodeCase{15, '.'}, CodeCase{-1, '.'}));

TEST_F(GridLoading, CellsTheFileLeavesOpenFillFromTheHiddenRow) {
    // Two grid lines fill the two lowest rows and leave the upper two without any line. Three
    // cells of the second row are also marked open, so blocks have to fall in for both reasons.
    writeLevel(1, "SIZE 4/5\n15 -1 15 6 6\n5 5 5 5 5\nSECTIONS 1\n");
    loadBoardScene();
    settle();
    const std::string filled = picture();
    EXPECT_EQ(filled.find('.'), std::string::npos) << filled;
    // The last five letters are the bottom row, which was full from the start and must not change.
    EXPECT_EQ(filled.substr(filled.size() - 5), "FFFFF");
    // Twenty visible blocks and five in the hidden row: the hidden row is filled again after it
    // has fed the board.
    EXPECT_EQ(board().allBlocks.size(), 25u);
}

TEST_F(GridLoading, ReportsTheLevelStart) {
    writeLevel(1, levelOne);
    rt().prefs().setInt("LEVEL", 9);
    loadBoardScene();
    step();
    const auto started = std::count_if(telemetry->sent.begin(), telemetry->sent.end(), [](const auto& sent) {
        // The event carries the saved level number, 9, and not the number of the file played.
        return sent.event.value("type", "") == "progression" && sent.event.value("name", "") == "9";
    });
    EXPECT_EQ(started, 1);
}

struct FallbackCase {
    std::string name;
    std::string text; // empty: no level file 7
    std::string logged;
};

void PrintTo(const FallbackCase& c, std::ostream* os) {
    *os << c.name;
}

class FallBackToLevelOne : public BoardFixture, public testing::WithParamInterface<FallbackCase> {};

TEST_P(FallBackToLevelOne, PlaysFileOneAndSavesItsId) {
    writeLevel(1, levelOne);
    if (!GetParam().text.empty())
        writeLevel(7, GetParam().text);
    rt().prefs().setInt("LEVEL", 7);
    // LEVEL is the number shown to the player and LEVELID picks the file. The fall-back changes
    // the id to 1, in memory and in the preferences, and leaves the number at 7.
    rt().prefs().setInt("LEVELID", 7);
    loadBoardScene();
    step(21);

    EXPECT_EQ(picture(), levelOnePicture);
    EXPECT_EQ(LevelController::_instance->levelID, 1);
    EXPECT_EQ(LevelController::_instance->level, 7);
    EXPECT_EQ(rt().prefs().getInt("LEVELID", 0), 1);
    EXPECT_EQ(rt().prefs().getInt("LEVEL", 0), 7);
    // A file that does not exist is replaced without a log line, while a malformed one is reported
    // twice: once for the fault and once for the fall-back.
    if (GetParam().logged.empty()) {
        EXPECT_FALSE(logHas("Levels/7.txt"));
    } else {
        EXPECT_TRUE(logHas(GetParam().logged)) << GetParam().logged;
        EXPECT_TRUE(logHas("Levels/7.txt is malformed; playing level file 1 instead"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, FallBackToLevelOne,
    testing::Values(FallbackCase{"Missing", "", ""},
                    FallbackCase{"CodeNotANumber", "SIZE 4/5\n5 5 x 5 5\n5 5 5 5 5\nSECTIONS 1\n",
                                 "Levels/7.txt:2: column 2 holds \"x\""},
                    FallbackCase{"ShortGridLine", "SIZE 4/5\n5 5 5\nSECTIONS 1\n",
                                 "Levels/7.txt:2: grid line"},
                    FallbackCase{"FiveGridLines", "SIZE 4/5\n" + fourRows + "5 5 5 5 5\nSECTIONS 1\n",
                                 "Levels/7.txt:2: grid line 5"},
                    FallbackCase{"SizeWithoutColumns", "SIZE 4\n" + fourRows + "SECTIONS 1\n",
                                 "Levels/7.txt:1: size line"}),
    [](const auto& info) { return info.param.name; });

struct TrackCase {
    std::string name;
    std::optional<std::string> track; // tracks/7.json; none: the file is missing; "shipped": left as shipped
    int played;                       // the level file played
    std::string logged;               // what names the fault, before the fall-back line
};

void PrintTo(const TrackCase& c, std::ostream* os) {
    *os << c.name;
}

// A folder holding only level files 1 and 7, as a content author may leave it while working.
class TrackOfTheLevel : public BoardFixture, public testing::WithParamInterface<TrackCase> {};

TEST_P(TrackOfTheLevel, ALevelWithoutAUsableTrackPlaysLevelFileOneWithItsTrack) {
    const TrackCase& c = GetParam();
    writeLevel(1, levelOne);
    writeLevel(7, "SIZE 4/5\n" + fourRows + "SECTIONS 1\n");
    // An empty optional also differs from "shipped", so the missing-file case goes through the
    // replacement too.
    if (c.track != "shipped")
        replaceContentFile(levelsDir().parent_path(), "tracks/7.json", c.track);
    rt().prefs().setInt("LEVEL", 7);
    rt().prefs().setInt("LEVELID", 7);
    loadRunnerScene();
    step(22);

    // The two levels have different pictures, so this shows which file was built. The name of the
    // section below shows the same for the track, and both must come from the same level.
    EXPECT_EQ(picture(), c.played == 1 ? levelOnePicture : "HHHHH/KKKKK/DDDDD/FFFFF");
    // Exactly 25 blocks means that one level was built, with nothing added from the rejected one.
    EXPECT_EQ(board().allBlocks.size(), 25u);
    const auto& track = Vrelmont::VrelLevelGenerator::Instance->levelSections;
    ASSERT_EQ(track.size(), 1u);
    EXPECT_EQ(track[0]->object().name, "Track " + std::to_string(c.played));
    EXPECT_EQ(LevelController::_instance->levelID, c.played);
    EXPECT_EQ(rt().prefs().getInt("LEVELID", 0), c.played);
    EXPECT_EQ(LevelController::_instance->level, 7);
    EXPECT_FALSE(logHas("abandoned"));
    if (c.played == 1) {
        EXPECT_TRUE(logHas(c.logged)) << c.logged;
        EXPECT_TRUE(logHas("Levels/7.txt has no usable track; playing level file 1 instead"));
    } else {
        EXPECT_FALSE(logHas("Levels/7.txt"));
    }
}

// The stray word in UnreadableTrack stands on the third line of the JSON text, hence the 3 in the
// message. In NoUsableWaypoint one entry has no position and the other has text in its place, so
// no waypoint is left.
INSTANTIATE_TEST_SUITE_P(
    Tracks, TrackOfTheLevel,
    testing::Values(TrackCase{"MissingTrack", std::nullopt, 1, "tracks/7.json: could not be read"},
                    TrackCase{"UnreadableTrack", "{\n  \"waypoints\": [\n  oops\n]}", 1, "tracks/7.json:3: "},
                    TrackCase{"NoUsableWaypoint",
                              R"({"waypoints": [{"guard": "rookie"}, {"position": "here"}]})", 1,
                              "tracks/7.json: waypoints: a track needs at least one waypoint"},
                    TrackCase{"GapInTheLevelFolderPlaysTheIdsOwnTrack", "shipped", 7, ""}),
    [](const auto& info) { return info.param.name; });

TEST_F(GridLoading, LevelFileOneWithoutATrackIsAFaultOfTheContentThatIsLogged) {
    writeLevel(1, levelOne);
    replaceContentFile(levelsDir().parent_path(), "tracks/1.json", std::nullopt);
    loadRunnerScene();
    // Twenty-five frames is more than the 21 a full build takes, so an empty board means the build
    // did not start and not that it is still under way.
    step(25);
    EXPECT_TRUE(board().allBlocks.empty());
    EXPECT_TRUE(logHas("no level can be played: Levels/1.txt has no usable track"))
        << "and nothing is half built";
}

TEST_F(GridLoading, AHugeKindWeightFallsBackToItsDefaultAndTheBoardFills) {
    writeLevel(1, levelOne);
    replaceContentFile(levelsDir().parent_path(), "tuning/level_weights.json",
                       R"({"1": {"weightFist": 2000000000, "weightKick": 3}})");
    loadBoardScene();
    // The value that is out of range is replaced on its own: the kick weight from the same entry
    // is kept. Both are in place as soon as the scene has loaded, before the first cell is drawn.
    EXPECT_EQ(board().weights.weightFist(), 1);
    EXPECT_EQ(board().weights.weightKick(), 3);
    EXPECT_TRUE(logHas("tuning/level_weights.json: 1.weightFist: 2000000000 is out of range (0 to 1000)"));
    step(21);
    EXPECT_EQ(board().allBlocks.size(), 25u);
}

TEST_F(GridLoading, WithoutLevelFileOneNothingIsBuiltAndTheReasonIsLogged) {
    // No level was written, so there is no file left to fall back to.
    loadBoardScene();
    step(25);
    EXPECT_TRUE(board().allBlocks.empty());
    EXPECT_TRUE(logHas("no level can be played: Levels/1.txt does not exist"));
}

} // namespace
