/*
 * Covers the way from script text to commands. sim::parseScriptLine turns one line and its number
 * into a command, an error, or neither for a blank or comment line; two tables of good and bad
 * lines test it directly. sim::readScript takes a whole stream and gathers commands and errors,
 * while sim::ScriptReader gives out one result at a time. Both count blank and comment lines, so
 * the numbers match what an editor shows.
 */
#include "sim/Script.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using sim::Cell;
using sim::Command;
using Kind = sim::Command::Kind;

// The defaults are part of the expectation: MakesItsCommand compares all the fields, so a press
// that came back with a frame count would fail. As key defaults to Escape, commands that use no
// key must carry Escape too, and it is the Enter, Shift+Tab and F9 rows that show the name is
// read.
struct GoodLine {
    std::string text;
    Kind kind;
    std::vector<Cell> cells = {};
    long frames = 0;
    float seconds = 0;
    engine::Vec2 screen{0};
    engine::Key key = engine::Key::Escape;
};

// GoogleTest finds PrintTo through the argument's namespace and shows the parameter with it;
// without it a failure would print the struct's raw bytes.
void PrintTo(const GoodLine& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class GoodScriptLine : public testing::TestWithParam<GoodLine> {};

TEST_P(GoodScriptLine, MakesItsCommand) {
    const GoodLine& c = GetParam();
    // 7 is arbitrary; it just has to come back in the command's line field.
    const sim::ParsedLine parsed = sim::parseScriptLine(c.text, 7);
    ASSERT_FALSE(parsed.error) << parsed.error->what;
    ASSERT_TRUE(parsed.command);
    EXPECT_EQ(parsed.command->kind, c.kind);
    EXPECT_EQ(parsed.command->line, 7);
    EXPECT_EQ(parsed.command->cells, c.cells);
    EXPECT_EQ(parsed.command->frames, c.frames);
    EXPECT_FLOAT_EQ(parsed.command->seconds, c.seconds);
    EXPECT_EQ(parsed.command->screen, c.screen);
    EXPECT_EQ(parsed.command->key, c.key);
}

// 3600 seconds and 216000 frames are both one hour at 60 frames a second, and the limit itself is
// allowed. A # ends the line even with no space before it, so "2#no" gives row 2. The trailing \r
// is what a file with Windows line ends leaves on a line.
INSTANTIATE_TEST_SUITE_P(
    Commands, GoodScriptLine,
    testing::Values(
        GoodLine{"press 0 0", Kind::Press, {{0, 0}}}, GoodLine{"press 4 4", Kind::Press, {{4, 4}}},
        GoodLine{"  enter\t3 1  ", Kind::Enter, {{3, 1}}}, GoodLine{"release", Kind::Release},
        GoodLine{"chain 2 1", Kind::Chain, {{2, 1}}},
        GoodLine{"chain 1 2 2 2 3 2 3 1 2 1", Kind::Chain, {{1, 2}, {2, 2}, {3, 2}, {3, 1}, {2, 1}}},
        GoodLine{"tap 270 480.5", Kind::Tap, {}, 0, 0, {270, 480.5f}}, GoodLine{"frames 0", Kind::Frames},
        GoodLine{"frames 120", Kind::Frames, {}, 120}, GoodLine{"wait 1.5", Kind::Wait, {}, 0, 1.5f},
        GoodLine{"wait 0", Kind::Wait}, GoodLine{"wait 3600", Kind::Wait, {}, 0, 3600},
        GoodLine{"frames 216000", Kind::Frames, {}, 216000}, GoodLine{"settle", Kind::Settle},
        GoodLine{"settle-fight", Kind::SettleFight}, GoodLine{"until-scene-load", Kind::UntilSceneLoad},
        GoodLine{"state", Kind::State}, GoodLine{"prefs", Kind::Prefs}, GoodLine{"quit", Kind::Quit},
        GoodLine{"state # then look at the board", Kind::State},
        GoodLine{"press 1 2#no space before the comment", Kind::Press, {{1, 2}}},
        GoodLine{"release\r", Kind::Release}, GoodLine{"key Escape", Kind::Key},
        GoodLine{"key Enter", Kind::Key, {}, 0, 0, {0, 0}, engine::Key::Enter},
        GoodLine{"key Shift+Tab", Kind::Key, {}, 0, 0, {0, 0}, engine::Key::BackTab},
        GoodLine{"key F9 # not wired yet", Kind::Key, {}, 0, 0, {0, 0}, engine::Key::F9}));

struct BadLine {
    std::string text;
    std::string expected; // a part of the message
};

void PrintTo(const BadLine& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class BadScriptLine : public testing::TestWithParam<BadLine> {};

TEST_P(BadScriptLine, IsReportedWithItsLineNumber) {
    const BadLine& c = GetParam();
    const sim::ParsedLine parsed = sim::parseScriptLine(c.text, 12);
    // A bad line gives an error and no command, so a caller cannot run half of it.
    EXPECT_FALSE(parsed.command);
    ASSERT_TRUE(parsed.error);
    EXPECT_EQ(parsed.error->line, 12);
    EXPECT_NE(parsed.error->what.find(c.expected), std::string::npos) << parsed.error->what;
}

// The order of the checks decides the message. 1e39 is past the largest float (about 3.4e38) and
// so is not a number, while 1e30 fits and fails the one-hour limit; -1e30 fits too and is caught
// as negative. In the same way twenty nines overflow 64 bits and are not a whole number, whereas
// 216001 is read and found one too high.
INSTANTIATE_TEST_SUITE_P(
    Faults, BadScriptLine,
    testing::Values(
        BadLine{"jump 1 2", "unknown command \"jump\""}, BadLine{"Press 1 2", "unknown command \"Press\""},
        BadLine{"press 1", "press takes 2 arguments, got 1; usage: press C R"},
        BadLine{"press 1 2 3", "press takes 2 arguments, got 3"},
        BadLine{"enter", "enter takes 2 arguments, got 0"},
        BadLine{"press 5 0", "column 5 is off the board (0 to 4)"},
        BadLine{"press -1 0", "column -1 is off the board"},
        BadLine{"press 0 5", "row 5 is off the board (0 to 4)"},
        BadLine{"press a 0", "column \"a\" is not a whole number"},
        BadLine{"press 1.0 0", "column \"1.0\" is not a whole number"},
        BadLine{"enter 0 2x", "row \"2x\" is not a whole number"},
        BadLine{"release now", "release takes 0 arguments, got 1"},
        BadLine{"chain", "chain takes pairs of column and row, got 0 numbers"},
        BadLine{"chain 1 2 3", "chain takes pairs of column and row, got 3 numbers"},
        BadLine{"chain 1 2 9 2", "column 9 is off the board"},
        BadLine{"frames", "frames takes 1 argument, got 0"},
        BadLine{"frames -3", "frame count \"-3\" is not a whole number of 0 or more"},
        BadLine{"frames 2.5", "frame count \"2.5\" is not a whole number"},
        BadLine{"frames 216001", "frame count \"216001\" is over one hour of game time (at most 216000)"},
        BadLine{"frames 99999999999999999999", "frame count \"99999999999999999999\" is not a whole number"},
        BadLine{"wait soon", "seconds \"soon\" is not a number"},
        BadLine{"wait -1", "seconds \"-1\" must not be negative"},
        BadLine{"wait -1e30", "seconds \"-1e30\" must not be negative"},
        BadLine{"wait inf", "seconds \"inf\" is not a number"},
        BadLine{"wait -inf", "seconds \"-inf\" is not a number"},
        BadLine{"wait nan", "seconds \"nan\" is not a number"},
        BadLine{"wait 1e39", "seconds \"1e39\" is not a number"},
        BadLine{"wait 3600.5", "seconds \"3600.5\" is over one hour of game time (at most 3600)"},
        BadLine{"wait 1e30", "seconds \"1e30\" is over one hour of game time"},
        BadLine{"tap 10", "tap takes 2 arguments, got 1"}, BadLine{"tap 10 y", "y \"y\" is not a number"},
        BadLine{"state full", "state takes 0 arguments"}, BadLine{"quit 0", "quit takes 0 arguments"},
        BadLine{"key", "key takes 1 argument, got 0; usage: key NAME"},
        BadLine{"key Enter Enter", "key takes 1 argument, got 2"},
        BadLine{"key escape", "unknown key \"escape\"; known: Escape, Enter, Space, Tab, Shift+Tab"},
        BadLine{"key Return", "unknown key \"Return\""}));

// Neither a command nor an error comes back, so callers have to accept this third result.
TEST(ScriptLine, BlankAndCommentLinesHoldNothing) {
    for (const char* text : {"", "   ", "\t\r", "# a comment", "   # indented comment"}) {
        const sim::ParsedLine parsed = sim::parseScriptLine(text, 1);
        EXPECT_FALSE(parsed.command) << '"' << text << '"';
        EXPECT_FALSE(parsed.error) << '"' << text << '"';
    }
}

TEST(ReadScript, NumbersLinesFromOneCountingBlankAndCommentLines) {
    std::istringstream in("# level 1\n\nchain 0 0 1 0\nsettle\n  # done\nstate\n");
    const sim::Script script = sim::readScript(in);
    ASSERT_TRUE(script.errors.empty());
    ASSERT_EQ(script.commands.size(), 3u);
    EXPECT_EQ(script.commands[0].line, 3);
    EXPECT_EQ(script.commands[1].line, 4);
    EXPECT_EQ(script.commands[2].line, 6);
}

TEST(ReadScript, ReportsEveryBadLineAndKeepsTheGoodOnes) {
    std::istringstream in("settle\nfly\nstate\npress 9 9\nquit");
    const sim::Script script = sim::readScript(in);
    ASSERT_EQ(script.errors.size(), 2u);
    EXPECT_EQ(script.errors[0].line, 2);
    EXPECT_EQ(script.errors[1].line, 4);
    // These are settle, state and quit; the last has no newline after it and must still be read.
    EXPECT_EQ(script.commands.size(), 3u);
}

TEST(ScriptReader, GivesLinesInOrderWithTheirNumbersThenNothing) {
    std::istringstream in("frames 2\n\nbogus\nstate\n");
    sim::ScriptReader reader(in);
    const sim::ParsedLine first = reader.next();
    ASSERT_TRUE(first.command);
    EXPECT_EQ(first.command->line, 1);
    const sim::ParsedLine second = reader.next();
    ASSERT_TRUE(second.error);
    EXPECT_EQ(second.error->line, 3);
    const sim::ParsedLine third = reader.next();
    ASSERT_TRUE(third.command);
    EXPECT_EQ(third.command->line, 4);
    const sim::ParsedLine end = reader.next();
    EXPECT_FALSE(end.command || end.error);
}

} // namespace
