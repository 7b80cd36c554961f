/*
 * Checks the level file reader at three depths: parsing one text into lines and problems, finding
 * cells of a parsed grid that can never fill, and checking a whole folder of files. The first two
 * are driven by tables of cases, the folder tests by small files in a temporary directory. When
 * VREL_TEST_CONTENT_DIR is defined, the shipped levels, tutorial and weights are held to the same
 * reader and to rules of their own. Across all of it, lines are read last to first, so grid row 0
 * is the bottom row, while problems are expected in rising line order.
 */
#include "board/LevelFile.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// "grid@3: 5 5 4 4 7", "size@1: 4x5", "sections@2: 1": one line per read line, easy to compare.
std::string render(const LevelLine& line) {
    // The source line number is part of the rendered text, so comparing strings also checks that
    // dropped empty lines were still counted.
    std::string at = "@";
    at.append(std::to_string(line.sourceLine)).append(": ");
    switch (line.kind) {
    case LevelLine::Kind::Size:
        return "size" + at + std::to_string(line.rows) + "x" + std::to_string(line.cols);
    case LevelLine::Kind::Sections:
        return "sections" + at + std::to_string(line.sections);
    // Size and section lines have returned by now; a grid line leaves the switch because its codes
    // need the loop below.
    case LevelLine::Kind::Grid:
        break;
    }
    std::string out = "grid" + at;
    for (std::size_t i = 0; i < line.codes.size(); ++i) {
        out.append(i ? " " : "").append(std::to_string(line.codes[i]));
    }
    return out;
}

// Keeps the order of text.lines, so a comparison with the expected strings fails when the
// processing order changes.
std::vector<std::string> render(const LevelText& text) {
    std::vector<std::string> out;
    for (const LevelLine& line : text.lines) {
        out.push_back(render(line));
    }
    return out;
}

// A problem expected on a line, recognised by a word of its message.
struct ExpectedProblem {
    // Counts from 1 as in an editor; 0 stands for a problem of the whole text, such as a missing
    // section line.
    int line;
    std::string word;
};

struct ParseCase {
    std::string name;
    // The limit cases pad their text from the reader's own constants. Nine characters of grid plus
    // 256 - 9 blanks make 256, which is read; eleven characters plus the same 247 blanks make 258,
    // which is a problem. The size case subtracts 21 because its two lines take 11 and 10 bytes
    // with their line ends.
    std::string text;
    std::vector<std::string> lines; // processing order
    // In the order the reader reports them. Several may share a line: four entries with a tab in
    // one of them give a count problem and a column problem.
    std::vector<ExpectedProblem> problems;
};

// GoogleTest finds this overload by the argument's type and prints the case name on failure;
// without it the struct would be shown as raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

class ParseLevelText : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseLevelText, ReadsLinesAndReportsProblems) {
    const ParseCase& c = GetParam();
    const LevelText text = parseLevelText(c.text, "t.txt");

    EXPECT_EQ(render(text), c.lines);
    // Has to be an ASSERT, because the loop below indexes text.problems by the expected count. The
    // lambda runs only on failure and lists what was reported instead.
    ASSERT_EQ(text.problems.size(), c.problems.size()) << [&] {
        std::string all;
        for (const LevelProblem& p : text.problems) {
            all += p.describe() + "\n";
        }
        return all;
    }();
    for (std::size_t i = 0; i < c.problems.size(); ++i) {
        EXPECT_EQ(text.problems[i].file, "t.txt");
        EXPECT_EQ(text.problems[i].line, c.problems[i].line) << text.problems[i].describe();
        // Only a fragment of the message is compared, so wording around it can change without
        // touching the table.
        EXPECT_NE(text.problems[i].what.find(c.problems[i].word), std::string::npos)
            << text.problems[i].describe();
    }
    // A text counts as ok exactly when nothing was reported, so even a single unreadable entry
    // makes it false although the other lines are still returned.
    EXPECT_EQ(text.ok(), c.problems.empty());
}

// clang-format off
const ParseCase kParseCases[] = {
    {"LastLineFirstSoLastGridLineIsRowZero",
     "SIZE 4/5\nSECTIONS 1\n6 6 6 6 6\n7 7 7 7 7\n",
     {"grid@4: 7 7 7 7 7", "grid@3: 6 6 6 6 6", "sections@2: 1", "size@1: 4x5"}, {}},
    {"SectionLineLastIsReadFirst",
     "5 5 5 5 5\nSIZE 4/5\nSECTIONS 3",
     {"sections@3: 3", "size@2: 4x5", "grid@1: 5 5 5 5 5"}, {}},
    {"CarriageReturnsAreTrimmed",
     "SIZE 4/5\r\nSECTIONS 1\r\n5 5 4 4 7\r\n",
     {"grid@3: 5 5 4 4 7", "sections@2: 1", "size@1: 4x5"}, {}},
    {"EmptyLinesDroppedButCounted",
     "\n\nSECTIONS 1\n\n5 5 4 4 7\n\n",
     {"grid@5: 5 5 4 4 7", "sections@3: 1"}, {}},
    {"RunsOfBlanksAreOneSeparator",
     "SECTIONS 1\n  5   5 4  4 7  \n",
     {"grid@2: 5 5 4 4 7", "sections@1: 1"}, {}},
    {"EntriesAfterTheFifthIgnored",
     "SECTIONS 1\n5 5 4 4 7 x 9\n",
     {"grid@2: 5 5 4 4 7", "sections@1: 1"}, {}},
    {"UnknownAndSignedCodesAreKept",
     "SECTIONS 1\n15 -1 +3 0 14\n",
     {"grid@2: 15 -1 3 0 14", "sections@1: 1"}, {}},
    {"TrailingTabIsWhiteSpaceAroundAnEntry",
     "SECTIONS 1\n5 5 5 5 5\t\n",
     {"grid@2: 5 5 5 5 5", "sections@1: 1"}, {}},
    {"SizePiecesTrimmedAndEmptyOnesDropped",
     "SECTIONS 1\nSIZE  //4 / 5/ \r",
     {"size@2: 4x5", "sections@1: 1"}, {}},
    {"SizeExtraPiecesIgnored",
     "SECTIONS 1\nSIZE 4/5/6",
     {"size@2: 4x5", "sections@1: 1"}, {}},
    {"EveryOccurrenceOfTheTagIsRemoved",
     "SECTIONS 2SECTIONS\nSIZE 4SIZE/5",
     {"size@2: 4x5", "sections@1: 2"}, {}},
    {"FiveFullRowsAreTooMany",
     "SECTIONS 1\n1 1 1 1 1\n2 2 2 2 2\n3 3 3 3 3\n4 4 4 4 4\n5 5 5 5 5\n",
     {"grid@6: 5 5 5 5 5", "grid@5: 4 4 4 4 4", "grid@4: 3 3 3 3 3", "grid@3: 2 2 2 2 2",
      "grid@2: 1 1 1 1 1", "sections@1: 1"},
     {{2, "at most 4 grid lines"}}},
    {"ExtraRowsAreOneProblem",
     "SECTIONS 1\n0 0 0 0 0\n1 1 1 1 1\n2 2 2 2 2\n3 3 3 3 3\n4 4 4 4 4\n5 5 5 5 5\n",
     {"grid@7: 5 5 5 5 5", "grid@6: 4 4 4 4 4", "grid@5: 3 3 3 3 3", "grid@4: 2 2 2 2 2",
      "grid@3: 1 1 1 1 1", "grid@2: 0 0 0 0 0", "sections@1: 1"},
     {{3, "this one has 6"}}},
    {"ByteOrderMarkIsSkipped",
     "\xEF\xBB\xBFSECTIONS 1\n5 5 5 5 5\n",
     {"grid@2: 5 5 5 5 5", "sections@1: 1"}, {}},
    {"ByteOrderMarkOnlyAtTheStart",
     "SECTIONS 1\n\xEF\xBB\xBF" "5 5 5 5 5\n",
     {"sections@1: 1"},
     {{2, "column 0 holds \"\xEF\xBB\xBF" "5\""}}},
    {"BytesThatAreNotUtf8AreShownAsEscapes",
     "SECTIONS 1\n5 5 \xff 5 \xc3\n5 5 \xc3\xa9 \x01 5\n",
     {"sections@1: 1"},
     {{2, "column 2 holds \"\\xff\""}, {2, "column 4 holds \"\\xc3\""},
      {3, "column 2 holds \"\xc3\xa9\""}, {3, "column 3 holds \"\\x01\""}}},
    {"LineAtTheLengthLimitIsRead",
     "SECTIONS 1\n5 5 5 5 5" + std::string(maxLevelLineLength - 9, ' ') + "\n",
     {"grid@2: 5 5 5 5 5", "sections@1: 1"}, {}},
    {"LineOverTheLengthLimitIsOneProblem",
     "SECTIONS 1\n" + std::string(maxLevelLineLength - 9, ' ') + "5 5 5 5 5 5\nSIZE 4/5\n",
     {"size@3: 4x5", "sections@1: 1"},
     {{2, "the line is 258 characters long, over the 256"}}},
    {"LongSectionLineIsNotASectionLine",
     "SECTIONS 1" + std::string(maxLevelLineLength, ' ') + "\n5 5 5 5 5\n",
     {"grid@2: 5 5 5 5 5"},
     {{0, "SECTIONS"}, {1, "characters long"}}},
    {"WhiteSpaceOnlyLineIsAGridLine",
     "SECTIONS 1\n \n5 5 5 5 5\n",
     {"grid@3: 5 5 5 5 5", "sections@1: 1"},
     {{2, "0 entries"}}},
    {"BlankCrLfLineIsAGridLine",
     "SECTIONS 1\r\n\r\n5 5 5 5 5\r\n",
     {"grid@3: 5 5 5 5 5", "sections@1: 1"},
     {{2, "1 entries"}, {2, "column 0"}}},
    {"TabsDoNotSeparate",
     "SECTIONS 1\n5\t5 5 5 5\n",
     {"sections@1: 1"},
     {{2, "4 entries"}, {2, "tabs do not separate"}}},
    {"TooFewEntries",
     "SECTIONS 1\n5 5 5 5\n",
     {"sections@1: 1"},
     {{2, "4 entries"}}},
    {"EntriesThatAreNotIntegers",
     "SECTIONS 1\n5 x 5.0 0x5 99999999999\n- 5 5 +-5 5\n",
     {"sections@1: 1"},
     {{2, "column 1"}, {2, "column 2"}, {2, "column 3"}, {2, "column 4"},
      {3, "column 0"}, {3, "column 3"}}},
    {"SizeLineWithOnePiece",
     "SECTIONS 1\nSIZE 4\n",
     {"sections@1: 1"},
     {{2, "needs rows and columns"}}},
    {"SizeLineWithoutNumbers",
     "SECTIONS 1\nSIZE four/5\nSIZE 4/ /5\n",
     {"sections@1: 1"},
     {{2, "row count"}, {3, "column count"}}},
    {"SizeWithoutTheSpaceIsAGridLine",
     "SECTIONS 1\nSIZE\t4/5\n",
     {"sections@1: 1"},
     {{2, "1 entries"}, {2, "column 0"}}},
    {"SectionLineNotAnInteger",
     "SECTIONS one\n5 5 5 5 5\n",
     {"grid@2: 5 5 5 5 5"},
     {{1, "not a whole number of sections"}}},
    {"NoSectionLine",
     "SIZE 4/5\n5 5 5 5 5\n",
     {"grid@2: 5 5 5 5 5", "size@1: 4x5"},
     {{0, "SECTIONS"}}},
    {"EmptyText", "", {}, {{0, "SECTIONS"}}},
    {"TextAtTheSizeLimitIsRead",
     "SECTIONS 1\n5 5 5 5 5\n" + std::string(maxLevelFileBytes - 21, '\n'),
     {"grid@2: 5 5 5 5 5", "sections@1: 1"}, {}},
    {"TextOverTheSizeLimitIsOneProblemAndNotRead",
     "SECTIONS 1\n" + std::string(maxLevelFileBytes, 'x') + "\n5 5 5 5 5\n",
     {}, {{0, "larger than 64 KiB"}}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, ParseLevelText, testing::ValuesIn(kParseCases),
                         [](const testing::TestParamInfo<ParseCase>& info) { return info.param.name; });

// Shows that the quoting limit counts characters, not bytes, and applies to whole lines and single
// entries alike.
TEST(ParseLevelText, QuotesAtMostEightyCharactersOfALineAndCutsNoCharacter) {
    // Each grid line has four entries, the last one long: once in plain letters, once in two-byte ones.
    const std::string letters(150, 'a');
    // One hundred two-byte letters make 200 bytes, which with the 6 bytes before them stays under
    // the 256 a line may hold, so the entry is reported and not the line length.
    std::string accents;
    for (int i = 0; i < 100; ++i) {
        accents += "\xc3\xa9";
    }
    const LevelText text =
        parseLevelText("SECTIONS 1\n5 5 5 " + letters + "\n5 5 5 " + accents + "\n", "t.txt");

    // Two problems for each of the two grid lines: first the missing fifth entry, then the entry
    // in column 3 that is no number.
    ASSERT_EQ(text.problems.size(), 4u);
    // The quote begins with the six characters "5 5 5 ", which leaves 80 - 6 = 74 letters before
    // it is cut.
    EXPECT_EQ(text.problems[0].what, "grid line \"5 5 5 " + letters.substr(0, 74) +
                                         "\"... has 4 entries; it needs one for each of the 5 columns");
    EXPECT_EQ(text.problems[1].what,
              "column 3 holds \"" + letters.substr(0, 80) + "\"..., which is not a whole number");
    // Eighty characters of two bytes each are 160 bytes.
    EXPECT_EQ(text.problems[3].what,
              "column 3 holds \"" + accents.substr(0, 160) + "\"..., which is not a whole number");
    for (const LevelProblem& problem : text.problems) {
        // The JSON library throws when it serialises a string that is not valid UTF-8, so dump()
        // serves as the check that no character was cut in half.
        EXPECT_NO_THROW((void)nlohmann::json(problem.what).dump()) << "the cut splits a character";
    }
}

TEST(ParseLevelText, ListsTwentyProblemsAndCountsTheRest) {
    std::string lines = "SECTIONS 1\n";
    for (int i = 0; i < 30; ++i) {
        lines += "5 5 5 5 x\n";
    }
    const LevelText text = parseLevelText(lines, "t.txt");

    // Twenty listed problems plus one closing entry that counts the others. The bound matters
    // because a file can hold thousands of bad lines.
    ASSERT_EQ(text.problems.size(), 21u);
    for (std::size_t i = 0; i < 20; ++i) {
        EXPECT_EQ(text.problems[i].line, static_cast<int>(i) + 2) << text.problems[i].describe();
    }
    // 30 unreadable entries, and one problem for the grid lines beyond the fourth.
    EXPECT_EQ(text.problems[20].describe(), "t.txt: and 11 more problems, not listed");
}

TEST(LevelProblem, DescribeNamesFileAndLine) {
    EXPECT_EQ((LevelProblem{"Levels/3.txt", 7, "bad"}).describe(), "Levels/3.txt:7: bad");
    EXPECT_EQ((LevelProblem{"Levels/3.txt", 0, "missing"}).describe(), "Levels/3.txt: missing");
}

struct LayoutCase {
    std::string name;
    std::string grid; // top row first, as in a file
    // A cell can be fed from straight above or from either upper diagonal. In GapAtTheEdge, column
    // 0 of row 2 has blockers above and on its upper right and no column on its left, so it stays
    // empty; column 1 beside it still has an open upper right. A gap feeds nothing itself, which
    // is how GapsSpreadDownward gets its two problems in row 0.
    std::vector<ExpectedProblem> problems;
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class CheckLevelLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(CheckLevelLayout, FindsCellsThatCanNeverFill) {
    const LayoutCase& c = GetParam();
    const LevelText text = parseLevelText("SIZE 4/5\n" + c.grid + "SECTIONS 1\n", "t.txt");
    // The layout check works on a parsed grid, so a typing mistake in a case must stop here and
    // not pass for a layout result.
    ASSERT_TRUE(text.ok());

    const auto problems = checkLevelLayout(text, "t.txt");

    ASSERT_EQ(problems.size(), c.problems.size());
    for (std::size_t i = 0; i < c.problems.size(); ++i) {
        EXPECT_EQ(problems[i].line, c.problems[i].line) << problems[i].describe();
        EXPECT_NE(problems[i].what.find(c.problems[i].word), std::string::npos) << problems[i].describe();
    }
}

// clang-format off
const LayoutCase kLayoutCases[] = {
    {"AllRandom", "0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n", {}},
    {"BlockerWithOneOpenUpperDiagonal", "0 0 0 0 0\n0 1 1 0 0\n0 0 0 0 0\n0 0 0 0 0\n", {}},
    {"CoversOnTheBottomRowBreakFromAbove", "0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n3 2 3 2 3\n", {}},
    {"CoverRowAtTheTopBrokenByPlacedBlocks", "3 3 3 3 3\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n", {}},
    {"MissingRowsAreOpen", "1 0 1 0 1\n", {}},
    {"GapUnderThreeBlockers", "0 0 0 0 0\n0 1 1 1 0\n0 0 0 0 0\n0 0 0 0 0\n",
     {{4, "column 2, row 1 can never receive a block"}}},
    {"GapAtTheEdge", "1 1 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n",
     {{3, "column 0, row 2 can never receive a block"}}},
    {"GapsSpreadDownward", "0 0 0 0 0\n1 1 1 0 0\n1 15 1 0 0\n0 0 0 0 0\n",
     {{4, "column 1, row 1"}, {5, "column 0, row 0"}, {5, "column 1, row 0"}}},
    {"CoverWalledInByBlockers", "0 0 0 0 0\n0 0 0 0 0\n0 1 0 0 0\n1 2 1 0 0\n",
     {{5, "cover at column 1, row 0 can never be broken"}}},
    {"HiddenRowCannotBreakACover", "1 2 1 0 0\n0 1 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n",
     {{2, "cover at column 1, row 3"}, {3, "column 0, row 2 can never receive a block"},
      {4, "column 0, row 1"}}},
    {"CoverOpensOnceTheCoverBesideItBreaks", "0 0 0 0 0\n0 0 0 0 0\n1 1 0 0 0\n1 3 3 1 0\n", {}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, CheckLevelLayout, testing::ValuesIn(kLayoutCases),
                         [](const testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

// Well formed and without gaps, so a folder test that uses it gets problems only from names,
// holes, size or the files it spoils on purpose.
constexpr const char* kGoodLevel = "SIZE 4/5\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n5 5 4 4 7\nSECTIONS 1\n";

// Gives each test a fresh directory of its own, so files left by one test cannot change the result
// of another.
class CheckLevelFolder : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vrel_levels_XXXXXX").string();
        // mkdtemp writes the chosen name over the six X characters in place, so it needs the
        // string's own writable buffer, and the path may be taken from it only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    void write(const std::string& name, const std::string& text) const {
        // Binary mode keeps the bytes and line ends as given. The temporary stream closes at the
        // end of the statement, so the file is complete before check() reads it.
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    // Flattens each problem to its described text, so file, line, message and order can be
    // compared at once.
    std::vector<std::string> check() const {
        std::vector<std::string> out;
        for (const LevelProblem& problem : checkLevelFolder(dir_)) {
            out.push_back(problem.describe());
        }
        return out;
    }

    fs::path dir_;
};

TEST_F(CheckLevelFolder, WellFormedFolderHasNoProblem) {
    write("1.txt", kGoodLevel);
    write("2.txt", kGoodLevel);
    // A name without the .txt ending is passed over, whereas a .txt file with an unusable name is
    // reported.
    write("README.md", "not a level");
    EXPECT_TRUE(check().empty());
}

TEST_F(CheckLevelFolder, MissingFirstFileIsReported) {
    write("2.txt", kGoodLevel);
    // Exactly one problem is expected: with file 1 missing, file 2 is not reported as unreachable
    // on top of it.
    EXPECT_EQ(check(),
              std::vector<std::string>{
                  path("1.txt") +
                  ": is missing; level file 1 is the fall-back for every missing level and must exist"});
}

// Uses ids 9 and 10 because they tell the two orders apart: by number 9 comes first, by name
// "10.txt" would.
TEST_F(CheckLevelFolder, ProblemsComeInIdOrderWithFileAndLine) {
    for (int id = 1; id <= 10; ++id) {
        write(std::to_string(id) + ".txt", kGoodLevel);
    }
    write("9.txt", "SECTIONS 1\n5 5 5 5\n");
    write("10.txt", "5 5 5 5 5\n");

    const auto problems = check();

    ASSERT_EQ(problems.size(), 2u);
    // rfind with position 0 can only match at the very start, so this is a prefix test that leaves
    // the rest of the message open.
    EXPECT_EQ(problems[0].rfind(path("9.txt") + ":2: grid line", 0), 0u) << problems[0];
    EXPECT_EQ(problems[1].rfind(path("10.txt") + ": no \"SECTIONS\" line", 0), 0u) << problems[1];
}

TEST_F(CheckLevelFolder, BadNamesAreReportedLast) {
    write("1.txt", kGoodLevel);
    // The contents are good, so only the names can be at fault: no number, a leading zero, zero, a
    // negative, a fraction and a number too large for a 32-bit int.
    for (const char* name : {"abc.txt", "01.txt", "0.txt", "-3.txt", "1.5.txt", "99999999999.txt"}) {
        write(name, kGoodLevel);
    }
    write("2.txt", "SECTIONS x\n");

    const auto problems = check();

    // One problem from the contents of file 2 and six from names. The first place is checked
    // below; the six names may follow in any order.
    ASSERT_EQ(problems.size(), 7u);
    EXPECT_EQ(problems[0].rfind(path("2.txt") + ":1:", 0), 0u) << problems[0];
    for (const char* name : {"-3.txt", "0.txt", "01.txt", "1.5.txt", "99999999999.txt", "abc.txt"}) {
        EXPECT_NE(std::find(problems.begin(), problems.end(),
                            path(name) +
                                ": is not named after a level file id (a positive whole number, as in "
                                "\"12.txt\"), so the game never loads it"),
                  problems.end())
            << name;
    }
}

TEST_F(CheckLevelFolder, FilesAfterAHoleAreNeverPlayed) {
    for (const char* name : {"1.txt", "2.txt", "4.txt", "5.txt"}) {
        write(name, kGoodLevel);
    }
    const std::string never =
        ": is never played: there is no level file 3, so the game goes back to file 1 after file 2";
    // The files behind the hole are good themselves; each still gets its own problem, which names
    // the missing id and the last file that is reached.
    EXPECT_EQ(check(), (std::vector<std::string>{path("4.txt") + never, path("5.txt") + never}));
}

TEST_F(CheckLevelFolder, UnreadableFileIsReportedAndOthersStillChecked) {
    write("1.txt", kGoodLevel);
    // A directory with a level's name exists but cannot be read as a file. It still fills id 2, so
    // file 3 is not reported as lying behind a hole.
    fs::create_directory(dir_ / "2.txt");
    write("3.txt", "SECTIONS 1\n5 5 5 5 x\n");

    const auto problems = check();

    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0], path("2.txt") + ": cannot be read: it is not a regular file");
    EXPECT_EQ(problems[1].rfind(path("3.txt") + ":2: column 4", 0), 0u) << problems[1];
}

TEST_F(CheckLevelFolder, LayoutFaultsOfWellFormedFilesAreReported) {
    write("1.txt", "SIZE 4/5\n0 0 0 0 0\n0 1 1 1 0\n0 0 0 0 0\n0 0 0 0 0\nSECTIONS 1\n");
    const auto problems = check();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].rfind(path("1.txt") + ":4: column 2, row 1", 0), 0u) << problems[0];
}

TEST_F(CheckLevelFolder, AFileOverTheSizeLimitIsOneProblem) {
    write("1.txt", kGoodLevel);
    // Only line breaks are added, and empty lines are dropped when read, so nothing but the size
    // can be the problem.
    write("2.txt", std::string(kGoodLevel) + std::string(maxLevelFileBytes, '\n'));
    EXPECT_EQ(check(), std::vector<std::string>{path("2.txt") +
                                                ": is larger than 64 KiB, the most a level file may hold, "
                                                "so it is not read"});
}

TEST_F(CheckLevelFolder, PathThatIsNotAFolder) {
    write("1.txt", kGoodLevel);
    const auto problems = checkLevelFolder(dir_ / "1.txt");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].describe(), path("1.txt") + ": is not a folder");
}

#ifdef VREL_TEST_CONTENT_DIR
// Everything from here to the #endif reads the real content folder and is compiled only when the
// build passes its path.
const fs::path kContent = VREL_TEST_CONTENT_DIR;

TEST(ShippedLevels, HaveNoProblem) {
    for (const LevelProblem& problem : checkLevelFolder(kContent / "Levels")) {
        // Adds one failure for each problem and goes on, so a single run shows the full list.
        ADD_FAILURE() << problem.describe();
    }
}

// A file that cannot be opened gives an empty string. The callers still fail on it: the level
// reader reports a missing section line, and the JSON parser throws.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The tutorial's two prescribed chains and the board they are played on.
class TutorialLevel : public testing::Test {
protected:
    // Matches no block code, so emptied cells never join a chain in reachable().
    static constexpr int kEmpty = -1;
    static constexpr int kBonus = 8;
    // Cells are numbered 5 * row + column from the bottom left, so 11 is column 1 of row 2 and 7
    // is column 2 of row 1. The order is the order of play, and the last cell is the head, where
    // collect() puts the bonus block.
    const std::vector<int> move1{11, 12, 13, 8, 7};
    const std::vector<int> move2{0, 1, 2, 3};

    void SetUp() override {
        const LevelText text = parseLevelText(readFile(kContent / "Levels" / "1.txt"), "1.txt");
        // Must come before the copy: a text that is ok has at most four grid lines of five codes,
        // which keeps the writes inside the 20 cells.
        ASSERT_TRUE(text.ok());
        int row = 0;
        for (const LevelLine& line : text.lines) {
            if (line.kind == LevelLine::Kind::Grid) {
                // The lines arrive bottom row first, so the first grid line fills cells 0 to 4.
                std::copy(line.codes.begin(), line.codes.end(), board.begin() + 5 * row++);
            }
        }
        ASSERT_EQ(row, 4);
    }

    static bool neighbours(int a, int b) {
        // Rows and columns are compared apart because near numbers need not touch: 4 and 5 differ
        // by one, but lie in columns 4 and 0.
        return a != b && std::abs(a % 5 - b % 5) <= 1 && std::abs(a / 5 - b / 5) <= 1;
    }

    // Cells of `code` linked to `start` through 8-neighbours of the same code; bonus blocks link but, as
    // they may join any chain, are not listed.
    std::vector<int> reachable(int start, int code) const {
        // The list is both the result and the queue of cells to visit. It grows during the loop,
        // so it is walked by index; an iterator would be invalidated by push_back.
        std::vector<int> found{start};
        for (std::size_t i = 0; i < found.size(); ++i) {
            for (int cell = 0; cell < 20; ++cell) {
                if ((board[cell] == code || board[cell] == kBonus) && neighbours(found[i], cell) &&
                    std::find(found.begin(), found.end(), cell) == found.end()) {
                    // Each cell is added at most once, which is what ends the search.
                    found.push_back(cell);
                }
            }
        }
        // Bonus cells can go only after the search, since cells behind them are reached through
        // them.
        std::erase_if(found, [&](int cell) { return board[cell] == kBonus; });
        std::sort(found.begin(), found.end());
        return found;
    }

    void expectChain(const std::vector<int>& move) const {
        for (std::size_t i = 1; i < move.size(); ++i) {
            EXPECT_EQ(board[move[i]], board[move[0]]) << "cell " << move[i];
            EXPECT_TRUE(neighbours(move[i - 1], move[i])) << move[i - 1] << " to " << move[i];
        }
        std::vector<int> cells = move;
        std::sort(cells.begin(), cells.end());
        // Equality works both ways: no cell of the chain is cut off, and no further cell of its
        // kind could be joined to it. Both sides are sorted because the chain is in order of play.
        EXPECT_EQ(reachable(move[0], board[move[0]]), cells) << "the chain's kind reaches other cells";
    }

    // Collects the chain, leaves the bonus block of a chain of 4 or more at its head and lets every
    // column fall; refilled cells stay unknown.
    void collect(const std::vector<int>& move) {
        for (int cell : move) {
            board[cell] = kEmpty;
        }
        // Has to follow the clearing loop, as the head is one of the cleared cells.
        board[move.back()] = kBonus;
        for (int column = 0; column < 5; ++column) {
            int to = column;
            for (int from = column; from < 20; from += 5) {
                if (board[from] != kEmpty) {
                    // `to` is the lowest free place of the column. It falls behind `from` only
                    // past empty cells, so the swap moves a block down and an empty cell up. After
                    // the first move column 3 has lost cells 8 and 13: cell 3 swaps with itself
                    // and the block at 18 lands at 8.
                    std::swap(board[to], board[from]);
                    to += 5;
                }
            }
        }
    }

    std::array<int, 20> board{};
};

TEST_F(TutorialLevel, EveryCellHoldsAFixedOrdinaryBlock) {
    for (int cell = 0; cell < 20; ++cell) {
        // Codes outside 4 to 7 would leave the board open to chance or to special cells, and the
        // prescribed chains would no longer be certain.
        EXPECT_TRUE(board[cell] >= 4 && board[cell] <= 7) << "cell " << cell << " holds code " << board[cell];
    }
}

TEST_F(TutorialLevel, FirstMoveIsTheOnlyChainOfItsKind) {
    expectChain(move1);
    for (int cell : move1) {
        // Cells 0 to 4 are the bottom row, where the whole second move lies; taking one of them
        // would drop another block into its place.
        EXPECT_GE(cell, 5) << "the first move must leave the bottom row to the second";
    }
}

TEST_F(TutorialLevel, SecondMoveStandsAfterTheFirstIsCollected) {
    // The fixture is built anew for each test, so the first move has to be played here before the
    // second can be judged.
    collect(move1);
    expectChain(move2);
}

TEST(ShippedTutorial, DimsEveryCellOutsideEachMove) {
    const auto json = nlohmann::json::parse(readFile(kContent / "tutorial.json"));
    // Lists the remaining cells in rising order. The vectors are compared element by element, so
    // the arrays in the JSON file must be in that order too.
    const auto allBut = [](std::vector<int> move) {
        std::vector<int> rest;
        for (int cell = 0; cell < 20; ++cell) {
            if (std::find(move.begin(), move.end(), cell) == move.end()) {
                rest.push_back(cell);
            }
        }
        return rest;
    };
    // These chains repeat move1 and move2 of TutorialLevel, so a changed move has to be changed in
    // both places and in the JSON file.
    EXPECT_EQ(json.at("toGreyOut1").get<std::vector<int>>(), allBut({11, 12, 13, 8, 7}));
    EXPECT_EQ(json.at("toGreyOut2").get<std::vector<int>>(), allBut({0, 1, 2, 3}));
}

// Goes from level files to weights, so each shipped level needs an entry, while an entry without a
// level file goes unnoticed.
TEST(ShippedWeights, EveryLevelFileHasUsableWeights) {
    const auto json = nlohmann::json::parse(readFile(kContent / "tuning" / "level_weights.json"));
    for (const auto& entry : fs::directory_iterator(kContent / "Levels")) {
        if (entry.path().extension() != ".txt") {
            continue;
        }
        const std::string id = entry.path().stem().string();
        ASSERT_TRUE(json.contains(id)) << "no weights for level file " << id;
        int total = 0;
        for (const char* name : {"weightFist", "weightFistDown", "weightKick", "weightHeart"}) {
            const int weight = json.at(id).at(name).get<int>();
            EXPECT_GE(weight, 0) << id << " " << name;
            total += weight;
        }
        // A single weight may be 0 to keep that kind out of a level, but with all four at 0 there
        // would be nothing to draw from.
        EXPECT_GT(total, 0) << "level file " << id << " could not make a random block";
    }
}
#endif

} // namespace
