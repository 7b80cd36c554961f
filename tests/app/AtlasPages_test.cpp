/*
 * Drives AtlasPages with a recorder in place of real textures, then looks both at the slots it
 * hands out and at the textures it made, filled and freed. The constructor takes the side of the
 * first page, the side of the later ones and the most pages allowed. beginFrame marks the passing
 * of time: which page may be emptied depends on the frame in which each was last added to or used.
 */
#include "app/AtlasPages.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace app {
namespace {

// Ids count up from 1 in the order of creation, so tests can name the textures they expect.
class RecordingTextures : public PageTextures {
public:
    std::uint32_t create(int side) override {
        sides.push_back(side);
        return ++made;
    }
    std::vector<int> sides;
    void upload(std::uint32_t texture, glm::ivec2 corner, glm::ivec2 size,
                std::span<const std::uint8_t> rgba) override {
        // The span is copied, since the caller's pixels need not outlive the call.
        uploads.push_back({texture, corner, size, std::vector<std::uint8_t>(rgba.begin(), rgba.end())});
    }
    void destroy(std::uint32_t texture) override { destroyed.push_back(texture); }
    struct Upload {
        std::uint32_t texture;
        glm::ivec2 corner;
        glm::ivec2 size;
        std::vector<std::uint8_t> rgba;
    };
    std::vector<Upload> uploads;
    std::vector<std::uint32_t> destroyed;
    std::uint32_t made = 0;
};

// Four bytes a texel, all 255, so a 0 found in an upload must come from the padding.
std::vector<std::uint8_t> opaque(glm::ivec2 size) {
    return std::vector<std::uint8_t>(static_cast<std::size_t>(size.x * size.y * 4), 255);
}

TEST(AtlasPagesTest, PadsEachBlockWithAClearTexelAndPointsItsCoordinatesInside) {
    RecordingTextures textures;
    AtlasPages pages(textures, 64, 64, 1);
    pages.beginFrame();
    const auto slot = pages.add({2, 3}, opaque({2, 3}));
    ASSERT_TRUE(slot);
    ASSERT_EQ(textures.uploads.size(), 1u);
    const RecordingTextures::Upload& up = textures.uploads[0];
    EXPECT_EQ(up.size, glm::ivec2(4, 5));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 4; ++x) {
            // The 2 x 3 block sits in a 4 x 5 upload at columns 1 to 2 and rows 1 to 3; the + 3 in
            // the index picks the alpha byte.
            const bool inside = x >= 1 && x <= 2 && y >= 1 && y <= 3;
            EXPECT_EQ(up.rgba[static_cast<std::size_t>((y * 4 + x) * 4 + 3)], inside ? 255 : 0)
                << x << "," << y;
        }
    // The coordinates leave out the border: they begin one texel in and end at corner + (3, 4),
    // just past the block's last texel.
    EXPECT_EQ(slot->uvMin, glm::vec2(up.corner + 1) / 64.0f);
    EXPECT_EQ(slot->uvMax, glm::vec2(up.corner + glm::ivec2(3, 4)) / 64.0f);
}

TEST(AtlasPagesTest, TheFirstPageIsTheLargeOneAndEachPageMapsItsOwnSide) {
    RecordingTextures textures;
    AtlasPages pages(textures, 64, 32, 3);
    pages.beginFrame();
    const auto big = pages.add({60, 60}, opaque({60, 60}));
    // With its border this block is 32 x 32 and fills the small page exactly.
    const auto small = pages.add({30, 30}, opaque({30, 30}));
    ASSERT_TRUE(big && small);
    EXPECT_EQ(textures.sides, (std::vector<int>{64, 32}));
    EXPECT_EQ(big->uvMax - big->uvMin, glm::vec2(60.0f / 64));
    EXPECT_EQ(small->uvMax - small->uvMin, glm::vec2(30.0f / 32));
    // In the new frame the small page is idle and a third page is still allowed, so the block's
    // size alone must rule out both.
    pages.beginFrame();
    pages.use(*big);
    // Too large for a small page: none is made for it, nor emptied for it.
    EXPECT_FALSE(pages.add({40, 40}, opaque({40, 40})));
    EXPECT_EQ(textures.sides.size(), 2u);
    EXPECT_TRUE(pages.holds(*small));
    EXPECT_EQ(pages.emptied(), 0u);
}

// Pages that hold one 30 x 30 block each.
struct TwoSmallPages : ::testing::Test {
    RecordingTextures textures;
    AtlasPages pages{textures, 32, 32, 2};
    std::optional<AtlasPages::Slot> add() { return pages.add({30, 30}, opaque({30, 30})); }
};

// Page a was filled first but used again in the third frame, while b was last touched in the
// second, so age of filling must not decide.
TEST_F(TwoSmallPages, EmptiesThePageUsedLeastRecently) {
    pages.beginFrame();
    const auto a = add();
    pages.beginFrame();
    const auto b = add();
    pages.beginFrame();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->page, b->page);
    EXPECT_TRUE(pages.use(*a)); // b is now the older
    const auto c = add();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->page, b->page);
    EXPECT_FALSE(pages.holds(*b));
    // A slot whose page was emptied is refused, which tells the caller to add the block again.
    EXPECT_FALSE(pages.use(*b));
    EXPECT_TRUE(pages.holds(*a));
    EXPECT_TRUE(pages.holds(*c));
    EXPECT_EQ(pages.emptied(), 1u);
    EXPECT_EQ(textures.made, 2u); // the emptied page's texture is reused
}

TEST_F(TwoSmallPages, NeverEmptiesAPageUsedInThisFrame) {
    pages.beginFrame();
    const auto a = add();
    pages.beginFrame();
    const auto b = add();
    pages.beginFrame();
    ASSERT_TRUE(pages.use(*a));
    ASSERT_TRUE(pages.use(*b));
    // Both pages are full and in use by this frame, and no third is allowed, so the add fails
    // rather than spoil what is being drawn.
    EXPECT_FALSE(add());
    EXPECT_TRUE(pages.holds(*a));
    EXPECT_TRUE(pages.holds(*b));
    EXPECT_EQ(pages.emptied(), 0u);
    pages.beginFrame(); // a new frame has used neither yet
    EXPECT_TRUE(add());
    EXPECT_EQ(pages.emptied(), 1u);
}

// Page a is idle here and could be emptied, but a block 40 wide would not fit 32 even then.
TEST_F(TwoSmallPages, ABlockLargerThanAPageEmptiesNothing) {
    pages.beginFrame();
    const auto a = add();
    pages.beginFrame();
    EXPECT_FALSE(pages.add({40, 10}, opaque({40, 10})));
    EXPECT_TRUE(pages.holds(*a));
    EXPECT_EQ(pages.emptied(), 0u);
}

// Each block fills a page, so three textures exist; the inner scope ends the pages while the
// recorder still lives to note their release.
TEST(AtlasPagesTest, FreesItsTextures) {
    RecordingTextures textures;
    {
        AtlasPages pages(textures, 32, 32, 3);
        pages.beginFrame();
        for (int i = 0; i < 3; ++i)
            pages.add({30, 30}, opaque({30, 30}));
    }
    EXPECT_EQ(textures.destroyed, (std::vector<std::uint32_t>{1, 2, 3}));
}

} // namespace
} // namespace app
