#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// A level is a few short lines; a text beyond these limits is malformed, so that a wrong file (a log,
// a picture) is refused at once instead of stalling the game and flooding the log. Lengths count bytes.
inline constexpr std::size_t maxLevelFileBytes = 64 * 1024;
inline constexpr std::size_t maxLevelLineLength = 256;

// One line of a level file that the board builder acts on. Empty lines are not kept.
struct LevelLine {
    enum class Kind { Size, Sections, Grid };
    Kind kind;
    int sourceLine;             // 1-based line number in the file
    int rows = 0, cols = 0;     // Size
    int sections = 0;           // Sections
    std::array<int, 5> codes{}; // Grid: the cell codes (Tile::TileTypes) of columns 0 to 4, left to right
};

struct LevelProblem {
    std::string file;
    int line; // 1-based; 0 when the problem concerns the file as a whole
    std::string what;

    // "FILE:LINE: WHAT", or "FILE: WHAT" for a problem of the whole file.
    std::string describe() const;
};

struct LevelText {
    // In processing order: the last line of the file first, as the board builder reads them, so the
    // first grid line here is row 0 (the bottom row).
    std::vector<LevelLine> lines;
    // Sorted by line. A text with very many problems lists only the first ones, followed by one
    // problem of the whole file that counts the rest.
    std::vector<LevelProblem> problems;
    bool ok() const { return problems.empty(); }
};

// Splits and reads a level text; a UTF-8 byte-order mark at its start is skipped. A malformed text
// still returns every line that could be read, but the caller must treat a text that is not ok() as
// unusable. A text over the size limit is not read at all, and a line over the length limit is one
// problem and nothing more. Messages quote at most 80 characters of a line, with control characters
// and bytes that are not UTF-8 written as escapes.
LevelText parseLevelText(std::string_view text, std::string_view fileName);

// Finds layout faults of a well-formed level that the format allows but that break play: visible
// cells no block can ever reach (a permanent gap keeps the board settling forever) and covers that
// no chain can ever touch.
std::vector<LevelProblem> checkLevelLayout(const LevelText& text, std::string_view fileName);

// Checks every "*.txt" of a level folder: names must be level file ids ("12.txt"), file 1 must exist
// (it is the fall-back), every file must be readable, well formed and playable, and the ids must run
// without a hole (the game goes back to file 1 at the first missing id). Problems come in the order
// of the files' ids, badly named files last.
std::vector<LevelProblem> checkLevelFolder(const std::filesystem::path& dir);
