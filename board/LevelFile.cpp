/*
 * Reads level texts into records and checks whether the levels can be played. parseLevelText cuts
 * a text into numbered lines and hands them, last line first, to a LevelReader, which gathers
 * records and problems until finish() gives both away. checkLevelLayout takes those records and
 * works out which cells blocks can reach. checkLevelFolder runs the two over the files of a
 * folder, with the layout step only for a text that parsed without problems. Faults are collected
 * as LevelProblem values, so one run can report several of them.
 */
#include "board/LevelFile.hpp"

#include "board/BlockKinds.hpp"
#include "board/Tile.hpp"
#include "engine/Resources.hpp"
#include "engine/Utf8.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>

namespace {

constexpr int kColumns = 5;
constexpr int kVisibleRows = 4;
constexpr std::string_view kSizeTag = "SIZE";
constexpr std::string_view kSectionsTag = "SECTIONS";
constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Counts the steps of the loop in quoted(), each one a UTF-8 character or one escaped byte, so a
// quotation can be longer than 80 bytes.
constexpr std::size_t kQuoteLength = 80;
constexpr std::size_t kProblemsListed = 20;

std::string_view trim(std::string_view text) {
    const auto first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(kWhiteSpace);
    return text.substr(first, last - first + 1);
}

// A decimal integer, optionally signed, with white space around it; nothing else.
std::optional<int> parseInteger(std::string_view text) {
    text = trim(text);
    bool negative = false;
    // At most one sign is taken off. A second sign, or white space after the first, fails the
    // digit test below, and a sign alone leaves an empty text, which fails too.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    // The digits go into 64 bits without their sign, so the range can be tested before narrowing
    // to int. A number too long even for 64 bits makes from_chars return an error.
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    // The negative range reaches one further than the positive: with a 32-bit int, "-2147483648"
    // is accepted and "2147483648" is not.
    const auto limit = static_cast<std::uint64_t>(std::numeric_limits<int>::max()) + (negative ? 1 : 0);
    if (magnitude > limit) {
        return std::nullopt;
    }
    // The sign is applied in 64 bits because the magnitude of the lowest int does not fit an int.
    const auto value = static_cast<std::int64_t>(magnitude);
    return static_cast<int>(negative ? -value : value);
}

// The high half of the byte picks the first digit and the low half the second, so 0x1B becomes
// \x1b. The parameter is unsigned because a negative char would index outside the table.
std::string hexEscape(unsigned char byte) {
    constexpr char digits[] = "0123456789abcdef";
    return {'\\', 'x', digits[byte >> 4], digits[byte & 0xF]};
}

// A piece of a level line as a message shows it: at most 80 characters, marked when cut, with tabs,
// carriage returns, other control characters and bytes that are not UTF-8 written as escapes, so the
// author sees what the file holds and the message stays readable text.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    std::size_t at = 0;
    for (std::size_t shown = 0; at < text.size() && shown < kQuoteLength; ++shown) {
        const auto byte = static_cast<unsigned char>(text[at]);
        const std::size_t length = engine::utf8Length(text, at);
        if (byte == '\t') {
            out += "\\t";
        } else if (byte == '\r') {
            out += "\\r";
        } else if (length == 0 || byte < 0x20 || byte == 0x7F) {
            out += hexEscape(byte);
        } else {
            out.append(text.substr(at, length));
        }
        // A length of 0 stands for a byte that was escaped alone. Moving on by at least one byte
        // keeps the loop from staying on it, and reading resumes at the next byte.
        at += std::max<std::size_t>(length, 1);
    }
    out += '"';
    // Text is left over only when the length limit ended the loop, so exactly 80 characters get no
    // dots. The dots follow the closing quote to keep them apart from the quoted text.
    if (at < text.size()) {
        out += "...";
    }
    return out;
}

// Works in one pass from left to right, so a tag that forms when its neighbours close up stays:
// removing "SIZE" from "SISIZEZE" leaves "SIZE". The tag must not be empty, or the loop would
// never advance.
std::string removeAll(std::string_view text, std::string_view tag) {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        if (text.substr(at, tag.size()) == tag) {
            at += tag.size();
        } else {
            out += text[at++];
        }
    }
    return out;
}

// Empty pieces are dropped, so doubled, leading and trailing separators do not count: "1  2 "
// gives "1" and "2". The pieces are views into the text and must not outlive its characters.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        auto end = text.find(separator, start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        if (end > start) {
            pieces.push_back(text.substr(start, end - start));
        }
        // After the last piece end equals text.size(), so start passes the size and the loop ends.
        start = end + 1;
    }
    return pieces;
}

// Gathers the result for one level text, with one read call per line. Grid records carry no row
// number: their order of arrival is their row, so the calls must run from the bottom line up. The
// file name is held as a view and must outlive the reader.
class LevelReader {
public:
    explicit LevelReader(std::string_view fileName) : fileName_(fileName) {}

    void readSize(std::string_view line, int number) {
        // The pieces below point into this string, so it has to stay a named variable until they
        // have been used.
        const std::string rest = removeAll(line, kSizeTag);
        const auto pieces = split(trim(rest), '/');
        // Since split drops empty pieces, "SIZE /5" has only one and ends here. Pieces after the
        // second are ignored.
        if (pieces.size() < 2) {
            report(number, "size line " + quoted(line) + " needs rows and columns, as in \"SIZE 4/5\"");
            return;
        }
        const auto rows = parseInteger(pieces[0]);
        const auto cols = parseInteger(pieces[1]);
        // Both numbers are tested before anything is recorded, so a line with two bad numbers
        // yields two reports.
        if (!rows) {
            report(number, "size line: the row count " + quoted(pieces[0]) + " is not a whole number");
        }
        if (!cols) {
            report(number, "size line: the column count " + quoted(pieces[1]) + " is not a whole number");
        }
        if (rows && cols) {
            text_.lines.push_back(
                {.kind = LevelLine::Kind::Size, .sourceLine = number, .rows = *rows, .cols = *cols});
        }
    }

    void readSections(std::string_view line, int number) {
        // Set before the number is read, so that a section line with a bad number is not reported
        // as missing as well.
        hasSections_ = true;
        const std::string rest = removeAll(line, kSectionsTag);
        const auto sections = parseInteger(rest);
        if (!sections) {
            report(number, "section line: " + quoted(trim(rest)) + " is not a whole number of sections");
            return;
        }
        text_.lines.push_back(
            {.kind = LevelLine::Kind::Sections, .sourceLine = number, .sections = *sections});
    }

    void readOverlong(std::string_view line, int number) {
        report(number, "the line is " + std::to_string(line.size()) + " characters long, over the " +
                           std::to_string(maxLevelLineLength) + " a level line may hold: " + quoted(line));
    }

    void readGrid(std::string_view line, int number) {
        // Unreadable grid lines count too. Lines arrive from the bottom, so the fifth is the
        // lowest one too many, and finish() names it in a single report however many follow.
        if (++gridLines_ == kVisibleRows + 1) {
            firstExtraGridLine_ = number;
        }
        // Only spaces separate entries. A tab or carriage return stays attached to its entry,
        // where parseInteger trims it at the ends but rejects it between digits.
        const auto entries = split(line, ' ');
        if (entries.size() < kColumns) {
            report(number, "grid line " + quoted(line) + " has " + std::to_string(entries.size()) +
                               " entries; it needs one for each of the 5 columns");
        }
        bool readable = entries.size() >= kColumns;
        LevelLine grid{.kind = LevelLine::Kind::Grid, .sourceLine = number};
        // Entries after the fifth are ignored. When there are fewer than five, those present are
        // still read, so their own faults are reported as well.
        const std::size_t used = std::min<std::size_t>(entries.size(), kColumns);
        for (std::size_t column = 0; column < used; ++column) {
            const auto code = parseInteger(entries[column]);
            if (code) {
                grid.codes[column] = *code;
                continue;
            }
            readable = false;
            std::string what = "column " + std::to_string(column) + " holds " + quoted(entries[column]) +
                               ", which is not a whole number";
            if (entries[column].find('\t') != std::string_view::npos) {
                what += " (tabs do not separate entries; use spaces)";
            }
            report(number, what);
        }
        // A row is recorded whole or not at all, because a column that failed to parse would still
        // hold 0, the code of an empty cell.
        if (readable) {
            text_.lines.push_back(grid);
        }
    }

    // Moves the collected text out, so it can only be called on an expiring reader and the reader
    // is spent afterwards.
    LevelText finish() && {
        if (gridLines_ > kVisibleRows) {
            report(firstExtraGridLine_,
                   "grid line " + std::to_string(kVisibleRows + 1) +
                       " from the bottom, but the board has only 4 rows; a level has at most 4 grid lines, "
                       "and this one has " +
                       std::to_string(gridLines_));
        }
        if (!hasSections_) {
            report(0, "no \"SECTIONS\" line, so the level would get no track");
        }
        std::stable_sort(text_.problems.begin(), text_.problems.end(),
                         [](const LevelProblem& a, const LevelProblem& b) { return a.line < b.line; });
        if (text_.problems.size() > kProblemsListed) {
            const std::size_t unlisted = text_.problems.size() - kProblemsListed;
            text_.problems.resize(kProblemsListed);
            report(0, "and " + std::to_string(unlisted) + " more problems, not listed");
        }
        return std::move(text_);
    }

private:
    void report(int line, std::string what) {
        text_.problems.push_back({std::string(fileName_), line, std::move(what)});
    }

    std::string_view fileName_;
    LevelText text_;
    int gridLines_ = 0;
    int firstExtraGridLine_ = 0;
    bool hasSections_ = false;
};

enum class Cell { Open, Locked, Covered };

bool placesBlock(int code) {
    return blockkinds::placedBy(code).has_value();
}

// Every code not named here counts as Open, whether it places a block, leaves the cell empty or is
// unknown to Tile.
Cell cellOf(int code) {
    switch (code) {
    case Tile::NONE:
    case Tile::Locked:
        return Cell::Locked;
    case Tile::BLOCK:
    case Tile::SOLIDBLOCK:
        return Cell::Covered;
    default:
        return Cell::Open;
    }
}

std::string cellName(int column, int row) {
    return "column " + std::to_string(column) + ", row " + std::to_string(row);
}

// Gives each id one spelling: "12" passes, while "012", "0", "+12" and " 12" fail, although
// parseInteger would take them. Two files therefore cannot claim the same id. A number too large
// for an int is refused by parseInteger.
std::optional<int> parseLevelId(const std::string& stem) {
    if (stem.empty() || stem.front() == '0' ||
        !std::all_of(stem.begin(), stem.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return parseInteger(stem);
}

} // namespace

std::string LevelProblem::describe() const {
    if (line <= 0) {
        return file + ": " + what;
    }
    return file + ":" + std::to_string(line) + ": " + what;
}

LevelText parseLevelText(std::string_view text, std::string_view fileName) {
    if (text.size() > maxLevelFileBytes) {
        LevelText tooLarge;
        tooLarge.problems.push_back({std::string(fileName), 0,
                                     "is larger than " + std::to_string(maxLevelFileBytes / 1024) +
                                         " KiB, the most a level file may hold, so it is not read"});
        return tooLarge;
    }
    // Done before the lines are split, since with the mark in front a first line "SIZE 4/5" would
    // not be recognised by its tag.
    if (text.starts_with(kByteOrderMark)) {
        text.remove_prefix(kByteOrderMark.size());
    }
    struct SourceLine {
        std::string_view text;
        int number;
    };
    std::vector<SourceLine> source;
    int number = 1;
    // The number also advances over empty lines, which are dropped, so reports match the line
    // numbers an editor shows.
    for (std::size_t start = 0; start <= text.size(); ++number) {
        auto end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        if (end > start) {
            source.push_back({text.substr(start, end - start), number});
        }
        start = end + 1;
    }

    LevelReader reader(fileName);
    for (auto line = source.rbegin(); line != source.rend(); ++line) {
        // Tested before the tags, so that an overlong line is never split into entries, whatever
        // it starts with.
        if (line->text.size() > maxLevelLineLength) {
            reader.readOverlong(line->text, line->number);
        } else if (line->text.starts_with("SIZE ")) {
            reader.readSize(line->text, line->number);
        } else if (line->text.starts_with("SECTIONS ")) {
            reader.readSections(line->text, line->number);
        } else {
            // A line without a known tag at its very start lands here. An indented or misspelt tag
            // is thus reported as a grid line, either for too few entries or for column 0 not
            // being a number.
            reader.readGrid(line->text, line->number);
        }
    }
    return std::move(reader).finish();
}

std::vector<LevelProblem> checkLevelLayout(const LevelText& text, std::string_view fileName) {
    // Row 4 is the hidden row that makes new blocks; rows the file does not give start open.
    constexpr int kRows = kVisibleRows + 1;
    Cell cells[kRows][kColumns];
    bool startsWithBlock[kRows][kColumns] = {};
    int lineOfRow[kRows] = {};
    for (auto& row : cells) {
        std::fill(std::begin(row), std::end(row), Cell::Open);
    }
    int row = 0;
    for (const LevelLine& line : text.lines) {
        // The row limit keeps surplus grid lines out of the hidden row and inside the arrays.
        if (line.kind != LevelLine::Kind::Grid || row >= kVisibleRows) {
            continue;
        }
        for (int column = 0; column < kColumns; ++column) {
            cells[row][column] = cellOf(line.codes[column]);
            startsWithBlock[row][column] = placesBlock(line.codes[column]);
        }
        lineOfRow[row++] = line.sourceLine;
    }

    // A cell is fed when blocks keep coming into it: straight down, or sliding diagonally from an upper
    // neighbour once that one rests. A cover opens once a block beside it can be part of a chain: a block
    // of a fed cell, or one the level places there.
    bool fed[kRows][kColumns] = {};
    std::fill(std::begin(fed[kVisibleRows]), std::end(fed[kVisibleRows]), true);
    // The bounds are tested before the arrays are read, so callers may ask about neighbours beside
    // or above the grid. The row must not be negative.
    const auto feeds = [&](int r, int c) {
        return r < kRows && c >= 0 && c < kColumns && cells[r][c] == Cell::Open && fed[r][c];
    };
    // The hidden row is left out, so a cover in row 3 is not opened by the cell above it.
    const auto holdsChainBlock = [&](int r, int c) {
        return r >= 0 && r < kVisibleRows && c >= 0 && c < kColumns && (feeds(r, c) || startsWithBlock[r][c]);
    };
    // Repeats until a pass changes nothing. Cells only go from covered to open and from unfed to
    // fed, so this ends. With one cover at row 2, column 2 of an open board, the first pass feeds
    // row 3 and opens the cover, the second feeds the opened cell and the third finds nothing to
    // do.
    for (bool changed = true; changed;) {
        changed = false;
        for (int r = kVisibleRows - 1; r >= 0; --r) {
            for (int c = 0; c < kColumns; ++c) {
                // If row 3 is locked in columns 0 and 1, row 2 has no way into column 0, while
                // column 1 is still fed from row 3, column 2.
                if (cells[r][c] == Cell::Open && !fed[r][c] &&
                    (feeds(r + 1, c - 1) || feeds(r + 1, c) || feeds(r + 1, c + 1))) {
                    fed[r][c] = changed = true;
                }
                // Only the four straight neighbours count here; diagonals matter for feeding
                // alone.
                const bool besideChain = holdsChainBlock(r - 1, c) || holdsChainBlock(r + 1, c) ||
                                         holdsChainBlock(r, c - 1) || holdsChainBlock(r, c + 1);
                if (cells[r][c] == Cell::Covered && besideChain) {
                    cells[r][c] = Cell::Open;
                    changed = true;
                }
            }
        }
    }

    std::vector<LevelProblem> problems;
    for (int r = kVisibleRows - 1; r >= 0; --r) {
        for (int c = 0; c < kColumns; ++c) {
            // Locked cells match neither branch, as no block is expected in them.
            if (cells[r][c] == Cell::Covered) {
                problems.push_back({std::string(fileName), lineOfRow[r],
                                    "the cover at " + cellName(c, r) +
                                        " can never be broken: no block can ever rest beside it"});
            } else if (cells[r][c] == Cell::Open && !fed[r][c]) {
                problems.push_back(
                    {std::string(fileName), lineOfRow[r],
                     cellName(c, r) + " can never receive a block: nothing can fall or slide into it, so it "
                                      "stays a permanent gap"});
            }
        }
    }
    return problems;
}

std::vector<LevelProblem> checkLevelFolder(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::is_directory(dir, error)) {
        return {{dir.string(), 0, "is not a folder"}};
    }

    // Ordered by number, so file 2 comes before file 10, which sorting by name would not give.
    std::map<int, fs::path> levels;
    std::vector<fs::path> badNames;
    std::vector<LevelProblem> problems;
    // The error_code forms end the loop on a failure instead of throwing.
    for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
        const fs::path& path = it->path();
        if (path.extension() != ".txt") {
            continue;
        }
        if (const auto id = parseLevelId(path.stem().string())) {
            levels.emplace(*id, path);
        } else {
            badNames.push_back(path);
        }
    }
    // A listing that broke off would make existing levels look missing, so nothing gathered from
    // it is used.
    if (error) {
        return {{dir.string(), 0, "cannot be listed: " + error.message()}};
    }
    // A folder is listed in no particular order; sorting makes the report the same on each run.
    std::sort(badNames.begin(), badNames.end());

    if (!levels.contains(1)) {
        problems.push_back(
            {(dir / "1.txt").string(), 0,
             "is missing; level file 1 is the fall-back for every missing level and must exist"});
    }
    // With files 1, 2 and 4 this stops at 3, and file 4 is reported below as never played.
    int firstMissing = 1;
    while (levels.contains(firstMissing)) {
        ++firstMissing;
    }
    for (const auto& [id, path] : levels) {
        const std::string file = path.string();
        // Without file 1 the first missing id is 1. That is already reported, so the later files
        // are not blamed as well.
        if (firstMissing > 1 && id > firstMissing) {
            problems.push_back({file, 0,
                                "is never played: there is no level file " + std::to_string(firstMissing) +
                                    ", so the game goes back to file 1 after file " +
                                    std::to_string(firstMissing - 1)});
        }
        // A folder can bear a name such as "3.txt" too, so the type is tested before loading.
        if (!fs::is_regular_file(path, error)) {
            problems.push_back({file, 0, "cannot be read: it is not a regular file"});
            continue;
        }
        // One byte over the limit tells a file that is too large; the rest is never read.
        const engine::Resources::Text loaded =
            engine::Resources(dir).loadText(path.stem().string(), maxLevelFileBytes + 1);
        if (loaded.status != engine::Resources::Status::Ok) {
            problems.push_back({file, 0, "cannot be read"});
            continue;
        }
        const LevelText text = parseLevelText(loaded.text, file);
        problems.insert(problems.end(), text.problems.begin(), text.problems.end());
        // A grid line that failed to parse is not recorded, which would shift the rows above it
        // down and produce false layout reports.
        if (text.ok()) {
            const auto layout = checkLevelLayout(text, file);
            problems.insert(problems.end(), layout.begin(), layout.end());
        }
    }
    for (const fs::path& path : badNames) {
        problems.push_back({path.string(), 0,
                            "is not named after a level file id (a positive whole number, as in "
                            "\"12.txt\"), so the game never loads it"});
    }
    return problems;
}
