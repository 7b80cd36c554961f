#include "board/BlockKinds.hpp"

#include "board/Tile.hpp"

#include <algorithm>
#include <array>

namespace blockkinds {

namespace {

constexpr int ordinaryValue = 2;

constexpr KindCell randomCells[] = {{Tile::EMPTY, ordinaryValue}};
constexpr KindCell fistCells[] = {{Tile::BlueFist, ordinaryValue}};
constexpr KindCell fistDownCells[] = {{Tile::YellowFist, ordinaryValue}};
constexpr KindCell heartCells[] = {{Tile::HeartBlock, ordinaryValue}};
constexpr KindCell kickCells[] = {{Tile::KickAttack, ordinaryValue}};
constexpr KindCell bonusCells[] = {{Tile::PowerUpX2, 2}, {Tile::PowerUpX4, 4},   {Tile::PowerUpX6, 6},
                                   {Tile::PowerUpX8, 8}, {Tile::PowerUpX10, 10}, {Tile::PowerUpX99, 99}};

// Random is what a cell asks for when any ordinary kind will do: the block draws one by weight. A
// bonus block multiplies the chain it joins and gives nothing of its own. The draw order (the last
// column) lists the drawn kinds as Fist, FistDown, Kick, Heart, which every seeded run relies on; a
// new kind drawn at random takes the next place.
constexpr std::array<Row, BlockKind::kindCount> rows{{
    {BlockKind::Random, "Random", randomCells, "", "", "", {}, "", -1},
    {BlockKind::Fist,
     "Fist",
     fistCells,
     "Fist",
     "block.fist",
     "BLUE",
     {0, 0.8588236f, 1, 1},
     "weightFist",
     0},
    {BlockKind::FistDown,
     "FistDown",
     fistDownCells,
     "FistDown",
     "block.fistDown",
     "YELLOW",
     {1, 0.9058824f, 0, 1},
     "weightFistDown",
     1},
    {BlockKind::Heart,
     "Heart",
     heartCells,
     "Heart",
     "block.heart",
     "RED",
     {1, 0.01032153f, 0, 1},
     "weightHeart",
     3},
    {BlockKind::Kick,
     "Kick",
     kickCells,
     "Kick",
     "block.kick",
     "GREEN",
     {0.6784314f, 0.9568628f, 0, 1},
     "weightKick",
     2},
    {BlockKind::Bonus, "Bonus", bonusCells, "Bonus", "block.bonus", "", {}, "", -1},
}};

constexpr bool eachRowAtItsValue() {
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (static_cast<std::size_t>(rows[i].kind) != i)
            return false;
    return true;
}
static_assert(eachRowAtItsValue(), "every kind has its row, at the kind's value");

constexpr std::size_t drawnCount() {
    std::size_t count = 0;
    for (const Row& row : rows)
        count += row.drawOrder >= 0 ? 1 : 0;
    return count;
}

// A drawn kind is one with a weight, and the draw order runs 0, 1, ... without gaps or repeats.
constexpr bool drawOrderIsWhole() {
    for (const Row& row : rows)
        if ((row.drawOrder >= 0) == row.weightKey.empty())
            return false;
    for (std::size_t place = 0; place < drawnCount(); ++place) {
        std::size_t holders = 0;
        for (const Row& row : rows)
            holders += row.drawOrder == static_cast<int>(place) ? 1 : 0;
        if (holders != 1)
            return false;
    }
    return true;
}
static_assert(drawOrderIsWhole(), "each kind with a weight takes its own place in the draw order");

constexpr std::array<BlockKind::Type, drawnCount()> drawn = [] {
    std::array<BlockKind::Type, drawnCount()> kinds{};
    for (const Row& row : rows)
        if (row.drawOrder >= 0)
            kinds[static_cast<std::size_t>(row.drawOrder)] = row.kind;
    return kinds;
}();

} // namespace

std::span<const Row> all() {
    return rows;
}

const Row* find(BlockKind::Type kind) {
    const auto index = static_cast<std::size_t>(kind);
    return index < rows.size() ? &rows[index] : nullptr;
}

std::optional<Placed> placedBy(int code) {
    for (const Row& row : rows)
        for (const KindCell& cell : row.cells)
            if (cell.code == code)
                return Placed{row.kind, cell.bonusValue};
    return std::nullopt;
}

std::span<const BlockKind::Type> drawnKinds() {
    return drawn;
}

KindWeights startingWeights() {
    KindWeights weights{};
    for (const BlockKind::Type kind : drawn)
        weights[static_cast<std::size_t>(kind)] = 1;
    return weights;
}

} // namespace blockkinds
