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
// bonus block multiplies the chain it joins and gives nothing of its own.
constexpr std::array<Row, 6> rows{{
    {BlockKind::Random, "Random", randomCells, "", "", "", {}, "", Gain::Nothing},
    {BlockKind::Fist,
     "Fist",
     fistCells,
     "Fist",
     "block.fist",
     "BLUE",
     {0, 0.8588236f, 1, 1},
     "weightFist",
     Gain::Blows},
    {BlockKind::FistDown,
     "FistDown",
     fistDownCells,
     "FistDown",
     "block.fistDown",
     "YELLOW",
     {1, 0.9058824f, 0, 1},
     "weightFistDown",
     Gain::Blows},
    {BlockKind::Heart,
     "Heart",
     heartCells,
     "Heart",
     "block.heart",
     "RED",
     {1, 0.01032153f, 0, 1},
     "weightHeart",
     Gain::Health},
    {BlockKind::Kick,
     "Kick",
     kickCells,
     "Kick",
     "block.kick",
     "GREEN",
     {0.6784314f, 0.9568628f, 0, 1},
     "weightKick",
     Gain::Blows},
    {BlockKind::Bonus, "Bonus", bonusCells, "Bonus", "block.bonus", "", {}, "", Gain::Nothing},
}};

constexpr bool eachRowAtItsValue() {
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (static_cast<std::size_t>(rows[i].kind) != i)
            return false;
    return true;
}
static_assert(eachRowAtItsValue(), "a kind's row must sit at the kind's value");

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

} // namespace blockkinds
