#pragma once

#include "board/BlockKind.hpp"
#include "engine/Math.hpp"

#include <array>
#include <optional>
#include <span>
#include <string_view>

// Every fact the game keeps of a block kind, one row per kind: the level cell codes that place it,
// the face and icon that show it, its chain colour, its weight among random blocks, what a chain
// of it gives the fighter (beside its value in board/BlockKind.hpp) and its name in reports.
// content/README.md tells how a kind is added.
namespace blockkinds {

// A weight per kind, at the kinds' values; only the kinds drawn at random have one that counts.
struct KindWeights {
    std::array<int, BlockKind::kindCount> byKind{};

    int& operator[](std::size_t kind) { return byKind[kind]; }
    int operator[](std::size_t kind) const { return byKind[kind]; }
    int& weight(BlockKind::Type kind) { return byKind[static_cast<std::size_t>(kind)]; }
    int weight(BlockKind::Type kind) const { return byKind[static_cast<std::size_t>(kind)]; }
    // By name, for code that means one kind.
    int& weightFist() { return weight(BlockKind::Fist); }
    int weightFist() const { return weight(BlockKind::Fist); }
    int& weightFistDown() { return weight(BlockKind::FistDown); }
    int weightFistDown() const { return weight(BlockKind::FistDown); }
    int& weightKick() { return weight(BlockKind::Kick); }
    int weightKick() const { return weight(BlockKind::Kick); }
    int& weightHeart() { return weight(BlockKind::Heart); }
    int weightHeart() const { return weight(BlockKind::Heart); }
};

// A level cell code that places a block of the kind, with the multiplier it carries (only a bonus
// block reads it; the board hands every other block 2).
struct KindCell {
    int code;
    int bonusValue;
};

struct Row {
    BlockKind::Type kind;
    std::string_view name;           // in the simulator's state JSON
    std::span<const KindCell> cells; // the cell codes (Tile::TileTypes) that place it
    std::string_view face;           // the block's child that shows it; empty: none
    std::string_view icon;           // the face's icon, as the front-end draws it; empty: none
    std::string_view colorKey;       // its chain colour in GridController::dictColors; empty: none
    engine::Color chainColor;        // that colour
    std::string_view weightKey;      // its weight's field in the tuning files; empty: never drawn
    int drawOrder;                   // its place among the kinds drawn at random; -1: never drawn
};

// In the order of the kinds' values, so that a kind's row is at its value.
std::span<const Row> all();
// The row of a kind; null for a value that is no kind.
const Row* find(BlockKind::Type kind);

// The block a level cell code places; none for a code that places none (a blocker, a cover, an
// open cell).
struct Placed {
    BlockKind::Type kind;
    int bonusValue;
};
std::optional<Placed> placedBy(int code);

// The kinds drawn at random, in the order the draw lists them: every seeded run depends on it.
std::span<const BlockKind::Type> drawnKinds();
// Every kind drawn at random weighs 1, the others nothing.
KindWeights startingWeights();

} // namespace blockkinds
