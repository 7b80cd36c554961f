#include "board/BlockKinds.hpp"
#include "tests/support/BoardFixture.hpp"
#include "tests/support/ContentLayer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

using Gain = BlockKind::Gain;
using blockkinds::Row;

TEST(BlockKinds, EveryKindHasItsRowAtItsValueAndNoOtherValueHasOne) {
    for (int value = BlockKind::Random; value <= BlockKind::Bonus; ++value) {
        const Row* row = blockkinds::find(static_cast<BlockKind::Type>(value));
        ASSERT_NE(row, nullptr) << value;
        EXPECT_EQ(row->kind, value);
    }
    EXPECT_EQ(blockkinds::find(static_cast<BlockKind::Type>(-1)), nullptr);
    EXPECT_EQ(blockkinds::find(static_cast<BlockKind::Type>(BlockKind::Bonus + 1)), nullptr);
}

struct CodeCase {
    int code;
    std::optional<blockkinds::Placed> placed;
};

void PrintTo(const CodeCase& c, std::ostream* os) {
    *os << "code " << c.code;
}

class KindCellCode : public testing::TestWithParam<CodeCase> {};

// The level files' format: these codes are written in every shipped level.
TEST_P(KindCellCode, PlacesTheBlockTheLevelFormatGivesIt) {
    const CodeCase& c = GetParam();
    const std::optional<blockkinds::Placed> placed = blockkinds::placedBy(c.code);
    ASSERT_EQ(placed.has_value(), c.placed.has_value());
    if (placed) {
        EXPECT_EQ(placed->kind, c.placed->kind);
        EXPECT_EQ(placed->bonusValue, c.placed->bonusValue);
    }
}

INSTANTIATE_TEST_SUITE_P(Codes, KindCellCode,
                         testing::Values(CodeCase{Tile::EMPTY, {{BlockKind::Random, 2}}},
                                         CodeCase{Tile::NONE, std::nullopt},
                                         CodeCase{Tile::BLOCK, std::nullopt},
                                         CodeCase{Tile::SOLIDBLOCK, std::nullopt},
                                         CodeCase{Tile::YellowFist, {{BlockKind::FistDown, 2}}},
                                         CodeCase{Tile::BlueFist, {{BlockKind::Fist, 2}}},
                                         CodeCase{Tile::KickAttack, {{BlockKind::Kick, 2}}},
                                         CodeCase{Tile::HeartBlock, {{BlockKind::Heart, 2}}},
                                         CodeCase{Tile::PowerUpX2, {{BlockKind::Bonus, 2}}},
                                         CodeCase{Tile::PowerUpX4, {{BlockKind::Bonus, 4}}},
                                         CodeCase{Tile::PowerUpX6, {{BlockKind::Bonus, 6}}},
                                         CodeCase{Tile::PowerUpX8, {{BlockKind::Bonus, 8}}},
                                         CodeCase{Tile::PowerUpX10, {{BlockKind::Bonus, 10}}},
                                         CodeCase{Tile::PowerUpX99, {{BlockKind::Bonus, 99}}},
                                         CodeCase{Tile::Locked, std::nullopt}, CodeCase{15, std::nullopt},
                                         CodeCase{-1, std::nullopt}),
                         [](const auto& info) { return std::to_string(info.index); });

TEST(BlockKinds, NoCellCodePlacesTwoKinds) {
    std::set<int> codes;
    for (const Row& row : blockkinds::all())
        for (const blockkinds::KindCell& cell : row.cells)
            EXPECT_TRUE(codes.insert(cell.code).second) << row.name << " reuses code " << cell.code;
}

// A kind the board draws at random is one a chain is made of: it needs a look of its own, a chain
// colour of its own and something to give the fighter, or a chain of it would be lost on the player.
TEST(BlockKinds, EveryKindDrawnAtRandomHasItsOwnFaceIconColourAndReward) {
    std::set<std::string_view> faces, icons, colours, weights, names;
    for (const Row& row : blockkinds::all()) {
        SCOPED_TRACE(std::string(row.name));
        EXPECT_TRUE(names.insert(row.name).second);
        if (row.weightKey.empty())
            continue;
        EXPECT_TRUE(weights.insert(row.weightKey).second);
        EXPECT_TRUE(faces.insert(row.face).second && !row.face.empty());
        EXPECT_TRUE(icons.insert(row.icon).second && !row.icon.empty());
        EXPECT_TRUE(colours.insert(row.colorKey).second && !row.colorKey.empty());
        EXPECT_NE(BlockKind::giftOf(row.kind).gives, Gain::Nothing);
    }
    EXPECT_EQ(weights.size(), 4u) << "Fist, FistDown, Kick and Heart come up at random";
}

class KindFaces : public testing_support::BoardFixture {};

// The game's block template builds the face each row names, drawn with the row's icon, and the
// board's chain colours are the rows' own.
TEST_F(KindFaces, TheBlockTemplateShowsEveryKindAsItsRowSays) {
    writeLevel(1, "SIZE 4/5\n5 5 5 5 5\n5 5 5 5 5\n5 5 5 5 5\n5 5 5 5 5\nSECTIONS 1\n");
    loadBoardScene();
    settle();
    ASSERT_NE(blockAt(0, 0), nullptr);
    engine::Object& block = blockAt(0, 0)->object();
    for (const Row& row : blockkinds::all()) {
        SCOPED_TRACE(std::string(row.name));
        if (!row.colorKey.empty()) {
            EXPECT_EQ(board().dictColors.at(std::string(row.colorKey)), row.chainColor);
        }
        if (row.face.empty())
            continue;
        engine::Object* face = block.find(row.face);
        ASSERT_NE(face, nullptr);
        std::vector<engine::SpriteRenderer*> sprites;
        face->getAllInChildren(sprites);
        EXPECT_TRUE(std::any_of(sprites.begin(), sprites.end(),
                                [&](const engine::SpriteRenderer* s) { return s->sprite == row.icon; }));
    }
}

// Every seeded run draws its random blocks from the kinds listed in this order.
TEST(BlockKinds, TheDrawListsFistFistDownKickHeart) {
    const std::span<const BlockKind::Type> drawn = blockkinds::drawnKinds();
    EXPECT_EQ(std::vector<BlockKind::Type>(drawn.begin(), drawn.end()),
              (std::vector<BlockKind::Type>{BlockKind::Fist, BlockKind::FistDown, BlockKind::Kick,
                                            BlockKind::Heart}));
    for (const Row& row : blockkinds::all())
        EXPECT_EQ(blockkinds::startingWeights()[static_cast<std::size_t>(row.kind)],
                  row.weightKey.empty() ? 0 : 1)
            << row.name;
}

// A block shaped to a kind shows the face its row names and no other kind's, and selects that
// face's icon: nothing but the row tells the block which face is the kind's.
TEST_F(KindFaces, AShapedBlockShowsOnlyTheFaceItsRowNames) {
    writeLevel(1, "SIZE 4/5\n5 5 5 5 5\n5 5 5 5 5\n5 5 5 5 5\n5 5 5 5 5\nSECTIONS 1\n");
    loadBoardScene();
    settle();
    for (const Row& row : blockkinds::all()) {
        if (row.face.empty())
            continue;
        SCOPED_TRACE(std::string(row.name));
        // A fresh block each time: a block is shaped once.
        Block& block = *blockAt(static_cast<int>(row.kind) % 5, static_cast<int>(row.kind) / 5);
        block.SetShape(row.kind, 4);
        EXPECT_EQ(block.type, row.kind);
        ASSERT_NE(block.face(row.kind).get(), nullptr);
        EXPECT_EQ(block.face(row.kind).get(), block.object().find(row.face));
        EXPECT_TRUE(block.face(row.kind)->activeSelf());
        EXPECT_EQ(block.selectedIcon.get(), block.object().find(std::string(row.face) + "/Icon"));
        for (const Row& other : blockkinds::all())
            if (other.kind != row.kind && !other.face.empty()) {
                EXPECT_FALSE(block.face(other.kind)->activeSelf()) << other.name;
            }
    }
}

class KindDraw : public testing_support::BoardFixture, public testing::WithParamInterface<BlockKind::Type> {};

// A level whose weights leave only one kind drawable, named by that kind's row, fills with that
// kind alone: the row's weight key reaches the draw through the tuning and the board.
TEST_P(KindDraw, ALevelWeighingOneKindAloneFillsWithIt) {
    const BlockKind::Type kind = GetParam();
    std::string weights;
    for (const BlockKind::Type other : blockkinds::drawnKinds())
        weights += (weights.empty() ? "{\"1\": {\"" : ", \"") +
                   std::string(blockkinds::find(other)->weightKey) + "\": " + (other == kind ? "1" : "0");
    weights += "}}";
    writeLevel(1, "SIZE 4/5\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\nSECTIONS 1\n");
    testing_support::replaceContentFile(levelsDir().parent_path(), "tuning/level_weights.json", weights);
    loadBoardScene();
    settle();
    for (const BlockKind::Type other : blockkinds::drawnKinds())
        EXPECT_EQ(board().weights.weight(other), other == kind ? 1 : 0) << blockkinds::find(other)->name;
    ASSERT_FALSE(board().allBlocks.empty());
    EXPECT_TRUE(std::all_of(board().allBlocks.begin(), board().allBlocks.end(),
                            [&](const engine::Ref<Block>& block) { return block->type == kind; }))
        << picture();
}

INSTANTIATE_TEST_SUITE_P(DrawnKinds, KindDraw,
                         testing::ValuesIn(blockkinds::drawnKinds().begin(), blockkinds::drawnKinds().end()),
                         [](const auto& info) { return std::string(blockkinds::find(info.param)->name); });

} // namespace
