#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>
#include <vector>

namespace sim {

// The kinds of block a chain can hold, as the snapshot names them.
enum class ChainKind { Fist, FistDown, Heart, Kick, Bonus };

std::optional<ChainKind> chainKindNamed(std::string_view name);

// A member of a snapshot's object, or null when it lacks one (or is no object), copying nothing.
const nlohmann::ordered_json& memberOf(const nlohmann::ordered_json& object, const char* key);
bool isAttackKind(ChainKind kind);

// The board as a player reads it from the `state` snapshot (see StateJson), and nothing more: what
// lies on each cell, which cells a touch reaches, how far a chain may step, and what the tutorial
// demands. The bots decide from this alone.
struct BoardView {
    static constexpr int columns = 5;

    struct Cell {
        // None: no block, or one no chain can take.
        std::optional<ChainKind> kind;
        // A block the press and enter gates let through: not locked, not in the hidden row.
        bool touchable = false;
        // An open visible cell still waiting for its block, or a block still on its way.
        bool unsettled = false;
    };

    // The tutorial's gates: the one cell a chain may begin on, the one it must end on, its length.
    struct Lesson {
        std::optional<int> start;
        std::optional<int> end;
        int count = 0;
    };

    std::vector<Cell> cells; // by flat index, column + row * columns
    float detectionDistance = 1.5f;
    std::optional<Lesson> lesson;
    // A chain would be judged now: the board is built and at rest, the level is not over, and the
    // last release has been answered (the tutorial keeps the board busy on purpose, so not there).
    bool awaitsChain = false;

    // Reads the `board`, `detectionDistance`, `playerIsPlaying`, `levelController` and `tutorial`
    // parts of a snapshot; a snapshot without a board gives an empty view that awaits nothing.
    static BoardView fromState(const nlohmann::ordered_json& state);

    static int columnOf(int cell) { return cell % columns; }
    static int rowOf(int cell) { return cell / columns; }
};

} // namespace sim
