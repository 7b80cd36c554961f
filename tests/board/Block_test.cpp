/*
 * Checks what a block shows and stores when its kind is set, drawn by weight, selected, greyed out
 * or exploded. The fixture builds a real board from a small level and lets it settle, so the tests
 * work on live blocks: the ordinary one at (0, 0) and the bonus blocks in the last column. Two
 * parameterised suites run kinds and weights through the same setup. The weights belong to the
 * board and not to the block, so a test changes them there before it asks for a random kind.
 */
#include "engine/Animation.hpp"
#include "tests/support/BoardFixture.hpp"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>

namespace {

using testing_support::BoardFixture;

class BlockFaces : public BoardFixture {
protected:
    void SetUp() override {
        // The file must exist before the scene loads it. Its first grid line is the top row while
        // blockAt counts rows from the bottom, so code 13 ends up at (4, 3) and code 10 at (4, 0).
        writeLevel(1, "SIZE 4/5\n5 4 6 7 13\n5 4 6 7 8\n5 4 6 7 9\n5 4 6 7 10\nSECTIONS 1\n");
        loadBoardScene();
        settle();
    }
    Block& any() { return *blockAt(0, 0); }
};

struct FaceCase {
    Block::Type type;
    const char* face;
};

class Face : public BlockFaces, public testing::WithParamInterface<FaceCase> {};

TEST_P(Face, SetShapeShowsOnlyTheFaceOfTheKind) {
    Block& block = any();
    // An ordinary kind drops the bonus value of 4 passed here, so bonusValue reads 0 below.
    block.SetShape(GetParam().type, 4);
    for (const char* name : {"Fist", "FistDown", "Heart", "Kick"})
        EXPECT_EQ(block.object().find(name)->activeSelf(), std::string(name) == GetParam().face) << name;
    EXPECT_EQ(block.selectedIcon.get(), block.object().find(std::string(GetParam().face) + "/Icon"));
    EXPECT_EQ(block.selectedFrame.get(), block.object().find(std::string(GetParam().face) + "/Frame"));
    EXPECT_EQ(block.bonusValue, 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Face,
                         testing::Values(FaceCase{Block::Fist, "Fist"}, FaceCase{Block::FistDown, "FistDown"},
                                         FaceCase{Block::Heart, "Heart"}, FaceCase{Block::Kick, "Kick"}),
                         [](const auto& info) { return std::string(info.param.face); });

TEST_F(BlockFaces, ABonusBlockShowsItsValueAndKeepsItsGlow) {
    Block& bonus = *blockAt(4, 3);
    EXPECT_EQ(bonus.type, Block::Bonus);
    EXPECT_EQ(bonus.bonusValue, 99);
    EXPECT_EQ(bonus.bonusValueText->text, "99x");
    EXPECT_TRUE(bonus.bonus()->activeSelf());
    EXPECT_TRUE(bonus.glowEffect->activeSelf());
    EXPECT_EQ(bonus.selectedIcon.get(), bonus.object().find("Bonus/Icon"));
    EXPECT_NE(bonus.selectedCanvasGroup.get(), nullptr);

    bonus.MarkAsSelected();
    EXPECT_TRUE(bonus.outlineEffectCircle->activeSelf());
    EXPECT_FALSE(bonus.outlineEffect->activeSelf());
    // Stops the icon's animation by hand, so the check after UnmarkSelection proves that this call
    // turns it back on. An animation that had simply kept running would pass otherwise.
    bonus.bonusIcon().get<engine::Animation>()->setEnabled(false);
    bonus.UnmarkSelection();
    EXPECT_TRUE(bonus.glowEffect->activeSelf());
    EXPECT_TRUE(bonus.bonusIcon().get<engine::Animation>()->enabled());
    EXPECT_FALSE(bonus.outlineEffectCircle->activeSelf());
}

TEST_F(BlockFaces, GreyingOutDimsTheFrameAndIconAndTheResetLeavesTheIconSlightlyDim) {
    Block& fist = *blockAt(0, 0);
    auto alpha = [](const engine::Ref<engine::Object>& part) {
        return part->get<engine::SpriteRenderer>()->color.a;
    };
    fist.GreyOut();
    EXPECT_FLOAT_EQ(alpha(fist.selectedFrame), 0.3f);
    EXPECT_FLOAT_EQ(alpha(fist.selectedIcon), 0.3f);
    fist.ResetGreyOut();
    EXPECT_FLOAT_EQ(alpha(fist.selectedFrame), 1);
    EXPECT_FLOAT_EQ(alpha(fist.selectedIcon), 0.8f);

    Block& bonus = *blockAt(4, 0);
    bonus.GreyOut();
    // On a bonus block the dimming is read from the canvas group's alpha, with the icon's sprite
    // colour faded alongside it.
    EXPECT_FLOAT_EQ(bonus.selectedCanvasGroup->alpha, 0.3f);
    EXPECT_FLOAT_EQ(alpha(bonus.selectedIcon), 0.3f);
    bonus.ResetGreyOut();
    EXPECT_FLOAT_EQ(bonus.selectedCanvasGroup->alpha, 1);
}

TEST_F(BlockFaces, ExplodeHidesEveryFaceAndShowsTheBoom) {
    Block& bonus = *blockAt(4, 1);
    bonus.Explode();
    EXPECT_TRUE(bonus.isDestroyed);
    EXPECT_FALSE(bonus.bonus()->activeSelf());
    EXPECT_FALSE(bonus.glowEffect->activeSelf());
    EXPECT_TRUE(bonus.boomEffect->activeSelf());
    EXPECT_FLOAT_EQ(bonus.boomEffect->get<engine::Animator>()->currentStateLength(), 0.3f);
}

TEST_F(BlockFaces, AKindOutsideTheEnumerationIsRefused) {
    EXPECT_THROW(any().SetShape(static_cast<Block::Type>(6), 2), std::out_of_range);
}

struct WeightCase {
    std::string name;
    int fist, fistDown, kick, heart;
};

void PrintTo(const WeightCase& c, std::ostream* os) {
    *os << c.name;
}

class WeightedKind : public BlockFaces, public testing::WithParamInterface<WeightCase> {};

TEST_P(WeightedKind, ComesUpInProportionToItsWeight) {
    const WeightCase& c = GetParam();
    // These accessors return references, so the assignments change the board's own weights, which
    // the draws below depend on.
    board().weights.weightFist() = c.fist;
    board().weights.weightFistDown() = c.fistDown;
    board().weights.weightKick() = c.kick;
    board().weights.weightHeart() = c.heart;
    constexpr int draws = 4000;
    std::map<Block::Type, int> seen;
    for (int i = 0; i < draws; ++i) {
        // The same block is redrawn each time, so the count needs no new blocks and the board
        // keeps its size.
        any().SetShape(Block::Random, 2);
        ++seen[any().type];
    }
    const double total = c.fist + c.fistDown + c.kick + c.heart;
    for (auto [type, weight] : {std::pair{Block::Fist, c.fist}, std::pair{Block::FistDown, c.fistDown},
                                std::pair{Block::Kick, c.kick}, std::pair{Block::Heart, c.heart}}) {
        if (weight == 0) {
            // Indexing the map creates a zero entry for a kind that was not drawn, so a missing
            // kind compares as 0.
            EXPECT_EQ(seen[type], 0) << type;
            continue;
        }
        // The margin is wide against the scatter of 4000 draws: for a share of one half the
        // standard deviation is about 0.008. KickHeavy has a total of 1 + 1 + 3 + 1 = 6, so kicks
        // are expected at 3 / 6 = 0.5 and the other kinds at about 0.167.
        EXPECT_NEAR(seen[type] / double(draws), weight / total, 0.03) << type;
    }
    EXPECT_EQ(seen[Block::Bonus], 0);
}

INSTANTIATE_TEST_SUITE_P(Weights, WeightedKind,
                         testing::Values(WeightCase{"Even", 1, 1, 1, 1}, WeightCase{"NoHearts", 1, 1, 1, 0},
                                         WeightCase{"KickHeavy", 1, 1, 3, 1}),
                         [](const auto& info) { return info.param.name; });

TEST_F(BlockFaces, WithEveryWeightBelowOneNoKindCanBeDrawn) {
    board().weights.weightFist() = board().weights.weightFistDown() = board().weights.weightKick() =
        board().weights.weightHeart() = 0;
    EXPECT_THROW(any().SetShape(Block::Random, 2), engine::SetupError);
}

} // namespace
