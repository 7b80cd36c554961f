/*
 * Turns script text into commands or faults. parseScriptLine cuts the comment, splits the rest
 * into words and gives them to a LineParser made for that one line. The parser looks the first
 * word up in a rule table and calls the reader in that row, which fills the pending command or
 * records a fault; the result is one or the other. ScriptReader numbers the lines and passes over
 * those that hold nothing, so an empty result from it means the end of the input. readScript
 * drains a reader and keeps commands and faults apart.
 */
#include "sim/Script.hpp"

#include <charconv>
#include <cmath>
#include <istream>

namespace sim {

namespace {

constexpr int kColumns = 5;
constexpr int kRows = 5;
// The carriage return counts as space because std::getline strips only the line feed; otherwise
// the last word of a CR LF line would keep a stray character.
constexpr std::string_view kSpace = " \t\r\v\f";

// The views point into the caller's text, which must outlive them. Runs of space make no empty
// words.
std::vector<std::string_view> splitWords(std::string_view text) {
    std::vector<std::string_view> words;
    for (std::size_t at = text.find_first_not_of(kSpace); at != std::string_view::npos;
         at = text.find_first_not_of(kSpace, at)) {
        // find_first_of gives npos for a word that ends the text, and the min turns that into the
        // text's size: "tap 3" is cut at 0 to 3 and 4 to 5.
        const std::size_t end = std::min(text.find_first_of(kSpace, at), text.size());
        words.push_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

// The whole word has to be used up: "3x" stops at the x and gives nothing, as does a value out of
// range for Number. from_chars takes no leading plus sign, so "+3" is refused too.
template <class Number> std::optional<Number> parseNumber(std::string_view word) {
    Number value{};
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc{} || end != word.data() + word.size())
        return std::nullopt;
    return value;
}

std::string quoted(std::string_view word) {
    std::string text;
    text.reserve(word.size() + 2);
    text.append(1, '"').append(word).append(1, '"');
    return text;
}

// Builds one command from its words; the first fault found wins.
class LineParser {
public:
    // The words must not be empty: parse() reads the first, and argumentCount() subtracts one from
    // an unsigned size. parseScriptLine returns early for that case.
    LineParser(std::vector<std::string_view> words, int line) : words_(std::move(words)), line_(line) {}

    // Good for one call only, since the result is moved out of command_ or error_.
    ParsedLine parse() {
        const std::string_view name = words_.front();
        for (const Rule& rule : rules) {
            if (name != rule.name)
                continue;
            command_.kind = rule.kind;
            command_.line = line_;
            (this->*rule.read)(rule.usage);
            // A fault drops the command even if the reader had already stored some cells.
            if (error_)
                return {std::nullopt, ScriptError{line_, std::move(*error_)}};
            return {std::move(command_), std::nullopt};
        }
        // These names are written out by hand, so a new row in the rules needs its name added here
        // too.
        return {std::nullopt, ScriptError{line_, "unknown command " + quoted(name) +
                                                     "; known: press, enter, release, chain, tap, frames, "
                                                     "wait, settle, settle-fight, until-scene-load, state, "
                                                     "prefs, key, quit"}};
    }

private:
    using Reader = void (LineParser::*)(std::string_view usage);
    // The reader is a pointer to member, so commands with the same arguments, such as press and
    // enter, share one.
    struct Rule {
        std::string_view name;
        Command::Kind kind;
        std::string_view usage;
        Reader read;
    };
    static const Rule rules[14];

    std::size_t argumentCount() const { return words_.size() - 1; }
    // Argument 0 is the word after the command's name. There is no bounds check, so a reader tests
    // the count before it calls this.
    std::string_view argument(std::size_t i) const { return words_[i + 1]; }

    void fail(std::string what) {
        if (!error_)
            error_ = std::move(what);
    }

    // For `press 1` the fault reads: press takes 2 arguments, got 1; usage: press C R.
    bool expectArguments(std::size_t count, std::string_view usage) {
        if (argumentCount() == count)
            return true;
        fail(std::string(words_.front()) + " takes " + std::to_string(count) + " argument" +
             (count == 1 ? "" : "s") + ", got " + std::to_string(argumentCount()) +
             "; usage: " + std::string(usage));
        return false;
    }

    // Accepts 0 to limit - 1. With a limit of 5, "4" passes, "5" is off the board, and "4.0" is
    // not a whole number because parsing stops at the dot.
    std::optional<int> boundedInteger(std::size_t i, int limit, std::string_view what) {
        const auto value = parseNumber<int>(argument(i));
        if (!value) {
            fail(std::string(what) + " " + quoted(argument(i)) + " is not a whole number");
            return std::nullopt;
        }
        if (*value < 0 || *value >= limit) {
            fail(std::string(what) + " " + std::to_string(*value) + " is off the board (0 to " +
                 std::to_string(limit - 1) + ")");
            return std::nullopt;
        }
        return value;
    }

    // Reads the column at i and the row at i + 1. Nothing is stored unless both are valid, so
    // cells never holds half a pair.
    void readCellAt(std::size_t i) {
        const auto column = boundedInteger(i, kColumns, "column");
        const auto row = column ? boundedInteger(i + 1, kRows, "row") : std::nullopt;
        if (column && row)
            command_.cells.push_back({*column, *row});
    }

    void readNothing(std::string_view usage) { expectArguments(0, usage); }

    void readOneCell(std::string_view usage) {
        if (expectArguments(2, usage))
            readCellAt(0);
    }

    void readCellPath(std::string_view usage) {
        // Zero is even, so a bare `chain` needs its own test.
        if (argumentCount() == 0 || argumentCount() % 2 != 0) {
            fail("chain takes pairs of column and row, got " + std::to_string(argumentCount()) + " number" +
                 (argumentCount() == 1 ? "" : "s") + "; usage: " + std::string(usage));
            return;
        }
        // `chain 0 0 0 1` runs with i = 0 and i = 2 and stores (0, 0), then (0, 1). Whether the
        // cells touch or repeat is not checked here.
        for (std::size_t i = 0; i < argumentCount() && !error_; i += 2)
            readCellAt(i);
    }

    std::optional<float> finiteNumber(std::size_t i, std::string_view what) {
        const auto value = parseNumber<float>(argument(i));
        // from_chars also reads "inf" and "nan". NaN would pass both range tests in readSeconds,
        // since comparisons with it are false.
        if (!value || !std::isfinite(*value)) {
            fail(std::string(what) + " " + quoted(argument(i)) + " is not a number");
            return std::nullopt;
        }
        return value;
    }

    void readScreenPoint(std::string_view usage) {
        if (!expectArguments(2, usage))
            return;
        const auto x = finiteNumber(0, "x");
        const auto y = x ? finiteNumber(1, "y") : std::nullopt;
        if (x && y)
            command_.screen = {*x, *y};
    }

    void readFrameCount(std::string_view usage) {
        if (!expectArguments(1, usage))
            return;
        const auto frames = parseNumber<long>(argument(0));
        if (!frames || *frames < 0)
            fail("frame count " + quoted(argument(0)) + " is not a whole number of 0 or more");
        else if (*frames > longestWaitFrames)
            fail("frame count " + quoted(argument(0)) + " is over one hour of game time (at most " +
                 std::to_string(longestWaitFrames) + ")");
        else
            command_.frames = *frames;
    }

    void readSeconds(std::string_view usage) {
        if (!expectArguments(1, usage))
            return;
        const auto seconds = finiteNumber(0, "seconds");
        // When finiteNumber has failed, its fault is already recorded and all three branches are
        // skipped.
        if (seconds && *seconds < 0)
            fail("seconds " + quoted(argument(0)) + " must not be negative");
        else if (seconds && *seconds > longestWaitSeconds)
            fail("seconds " + quoted(argument(0)) + " is over one hour of game time (at most " +
                 std::to_string(longestWaitSeconds) + ")");
        else if (seconds)
            command_.seconds = *seconds;
    }

    void readKey(std::string_view usage) {
        if (!expectArguments(1, usage))
            return;
        if (const auto key = engine::keyNamed(argument(0)))
            command_.key = *key;
        else
            fail("unknown key " + quoted(argument(0)) + "; known: " + std::string(engine::keyNames()));
    }

    std::vector<std::string_view> words_;
    int line_;
    Command command_;
    std::optional<std::string> error_;
};

const LineParser::Rule LineParser::rules[14] = {
    {"press", Command::Kind::Press, "press C R", &LineParser::readOneCell},
    {"enter", Command::Kind::Enter, "enter C R", &LineParser::readOneCell},
    {"release", Command::Kind::Release, "release", &LineParser::readNothing},
    {"chain", Command::Kind::Chain, "chain C R [C R ...]", &LineParser::readCellPath},
    {"tap", Command::Kind::Tap, "tap X Y", &LineParser::readScreenPoint},
    {"frames", Command::Kind::Frames, "frames N", &LineParser::readFrameCount},
    {"wait", Command::Kind::Wait, "wait S", &LineParser::readSeconds},
    {"settle", Command::Kind::Settle, "settle", &LineParser::readNothing},
    {"settle-fight", Command::Kind::SettleFight, "settle-fight", &LineParser::readNothing},
    {"until-scene-load", Command::Kind::UntilSceneLoad, "until-scene-load", &LineParser::readNothing},
    {"state", Command::Kind::State, "state", &LineParser::readNothing},
    {"prefs", Command::Kind::Prefs, "prefs", &LineParser::readNothing},
    {"key", Command::Kind::Key, "key NAME", &LineParser::readKey},
    {"quit", Command::Kind::Quit, "quit", &LineParser::readNothing},
};

} // namespace

ParsedLine parseScriptLine(std::string_view text, int line) {
    // Without a '#', find gives npos and substr keeps the whole text. A '#' inside a word cuts
    // there too: `wait 2#x` reads as `wait 2`.
    text = text.substr(0, text.find('#'));
    auto words = splitWords(text);
    if (words.empty())
        return {};
    return LineParser(std::move(words), line).parse();
}

ParsedLine ScriptReader::next() {
    std::string text;
    while (std::getline(in_, text)) {
        // Counts blank and comment lines as well, so the number in a fault matches the line in the
        // file.
        ParsedLine parsed = parseScriptLine(text, ++line_);
        if (parsed.command || parsed.error)
            return parsed;
    }
    return {};
}

// Goes on after a fault so that one pass finds the faults of the whole script. Check errors before
// running commands, because the bad lines are simply absent from that list.
Script readScript(std::istream& in) {
    Script script;
    ScriptReader reader(in);
    for (ParsedLine parsed = reader.next(); parsed.command || parsed.error; parsed = reader.next()) {
        if (parsed.error)
            script.errors.push_back(std::move(*parsed.error));
        else
            script.commands.push_back(std::move(*parsed.command));
    }
    return script;
}

} // namespace sim
