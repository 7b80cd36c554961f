/*
 * Drives the glyph cache with a fake rasteriser whose metrics are simple enough to work out by
 * hand and with textures that store nothing. Preparing a text gives either all of it, as a layout
 * plus one glyph entry per character placed, or nothing at all. The fake logs each request it
 * gets, and the tests compare that log with what the cache should have reused. Each frame is begun
 * on the atlas pages first and then on the cache, and what was used in the current frame is
 * protected from eviction.
 */
#include "app/GlyphCache.hpp"

#include "app/TextEmitter.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace app {
namespace {

class NullTextures : public PageTextures {
public:
    // Ids start at 1, so no page is ever given 0.
    std::uint32_t create(int) override { return ++made; }
    void upload(std::uint32_t, glm::ivec2, glm::ivec2, std::span<const std::uint8_t>) override {}
    void destroy(std::uint32_t) override {}
    std::uint32_t made = 0;
};

// Every glyph of pixel size s is s/2 wide and s tall with its ink 1 right of and 2 below the pen,
// and advances s/2 + 1; 'j' reaches 2 left of its pen; a space is blank and advances s/4. "AV"
// kerns by -3. A line is s + 4 high, and the next starts s + 6 below it.
class FakeGlyphs : public GlyphRasterizer {
public:
    LineMetrics line(TextStyle, int size) override { return {size + 4, size + 6}; }
    GlyphImage glyph(TextStyle style, int size, char32_t c, std::vector<std::uint8_t>& rgba) override {
        // Logged before the blank check, so spaces count as rasterised as well.
        rendered.emplace_back(style, size, c);
        // A blank has an advance but no pixels, so rgba is left as it came in.
        if (c == U' ')
            return {{0, 0}, {0, 0}, size / 4};
        const GlyphImage image{{size / 2, size}, {c == U'j' ? -2 : 1, 2}, size / 2 + 1};
        // Four bytes for each pixel, all 255, which is opaque white: 10 x 20 x 4 = 800 bytes at
        // size 20.
        rgba.assign(static_cast<std::size_t>(image.size.x * image.size.y * 4), 255);
        return image;
    }
    int kerning(TextStyle, int, char32_t left, char32_t right) override {
        return left == U'A' && right == U'V' ? -3 : 0;
    }
    std::vector<std::tuple<TextStyle, int, char32_t>> rendered;
};

struct GlyphCacheTest : ::testing::Test {
    FakeGlyphs raster;
    NullTextures textures;
    // Members are built in the order declared and destroyed in reverse, so the pages must stand
    // after the textures and before the cache that is built from them.
    AtlasPages pages{textures, 512, 512, 2};
    GlyphCache cache{raster, pages};

    void frame() {
        pages.beginFrame();
        cache.beginFrame();
    }
};

TEST_F(GlyphCacheTest, RasterisesEachGlyphOnceByStyleSizeAndCodepoint) {
    for (int f = 0; f < 3; ++f) {
        frame();
        ASSERT_TRUE(cache.prepare("ABBA", TextStyle::Regular, 20));
        ASSERT_TRUE(cache.prepare("BAB", TextStyle::Regular, 20));
        ASSERT_TRUE(cache.prepare("AB", TextStyle::Bold, 20));
        ASSERT_TRUE(cache.prepare("A", TextStyle::Regular, 24));
    }
    using R = std::tuple<TextStyle, int, char32_t>;
    // In order of first use: "ABBA" adds A and B, "BAB" adds nothing, and bold and size 24 get
    // entries of their own. Frames two and three add none.
    const std::vector<R> expected{R{TextStyle::Regular, 20, U'A'}, R{TextStyle::Regular, 20, U'B'},
                                  R{TextStyle::Bold, 20, U'A'}, R{TextStyle::Bold, 20, U'B'},
                                  R{TextStyle::Regular, 24, U'A'}};
    EXPECT_EQ(raster.rendered, expected);
    frame();
    const auto ready = cache.prepare("ABBA", TextStyle::Regular, 20);
    ASSERT_TRUE(ready);
    ASSERT_EQ(ready->glyphs.size(), 4u);
    // Both A's share one entry, and so do both B's; only different characters get different places
    // in the atlas.
    EXPECT_EQ(ready->glyphs[0], ready->glyphs[3]);
    EXPECT_EQ(ready->glyphs[1], ready->glyphs[2]);
    EXPECT_NE(ready->glyphs[0]->slot.uvMin, ready->glyphs[1]->slot.uvMin);
}

TEST_F(GlyphCacheTest, LaysTextOutFromAdvancesAndKerning) {
    struct Case {
        const char* text;
        std::vector<glm::ivec2> pens;
        glm::ivec2 size;
    };
    // At 20: glyphs 10 x 20, ink from 1 right of the pen, advance 11; a space advances 5.
    const Case cases[] = {
        {"A", {{0, 0}}, {11, 24}},
        {"AV A", {{0, 0}, {8, 0}, {19, 0}, {24, 0}}, {35, 24}},
        // Ink left of the first pen moves the line right and widens the block.
        {"jA", {{2, 0}, {13, 0}}, {24, 24}},
        // Lines start again at the left, one skip down; the block is as wide as the widest.
        {"AB\nV", {{0, 0}, {11, 0}, {0, 26}}, {22, 50}},
        {"A\r\n\nB", {{0, 0}, {0, 52}}, {11, 76}},
        {"  ", {{0, 0}, {5, 0}}, {10, 24}},
    };
    frame();
    // For "AV A" the pens go 0, then 0 + 11 - 3 = 8 with the kerning, 8 + 11 = 19 for the space
    // and 19 + 5 = 24, which ends the line at 35. In "jA" the ink starts at -2, so every pen moves
    // 2 right. "\r" places nothing and the empty line still takes its skip, so B sits at 2 x 26 =
    // 52 and the block ends at 52 + 24 = 76.
    for (const Case& c : cases) {
        const auto ready = cache.prepare(c.text, TextStyle::Regular, 20);
        ASSERT_TRUE(ready) << c.text;
        std::vector<glm::ivec2> pens;
        for (const TextLayout::Placed& placed : ready->layout->glyphs)
            pens.push_back(placed.pen);
        EXPECT_EQ(pens, c.pens) << c.text;
        EXPECT_EQ(ready->layout->size, c.size) << c.text;
        EXPECT_EQ(ready->pixelSize, 20);
    }
}

TEST_F(GlyphCacheTest, BoundsRasterisingPerFrameAndNeverShowsATextInPart) {
    std::string many;
    // A hundred code points that each take two bytes in UTF-8: 0x100 becomes 0xC4 0x80.
    for (char32_t c = 0x100; c < 0x100 + 100; ++c) {
        many += static_cast<char>(0xC0 | (c >> 6));
        many += static_cast<char>(0x80 | (c & 0x3F));
    }
    frame();
    EXPECT_FALSE(cache.prepare(many, TextStyle::Regular, 12));
    // The test needs a limit from 51 to 99: the first frame must fall short of the 100 glyphs, and
    // the second must finish them and still have one left for "A".
    EXPECT_EQ(raster.rendered.size(), static_cast<std::size_t>(GlyphCache::rastersPerFrame));
    EXPECT_FALSE(cache.prepare("A", TextStyle::Regular, 12)); // nothing more this frame
    frame();
    const auto ready = cache.prepare(many, TextStyle::Regular, 12);
    ASSERT_TRUE(ready);
    EXPECT_EQ(ready->glyphs.size(), 100u);
    EXPECT_EQ(raster.rendered.size(), 100u); // the first frame's glyphs were kept
    EXPECT_TRUE(cache.prepare("A", TextStyle::Regular, 12));
}

// Pages that hold one glyph of size 20 each (10 x 20, padded to 12 x 22).
struct TwoGlyphPages : ::testing::Test {
    FakeGlyphs raster;
    NullTextures textures;
    // Two 12 x 22 glyphs would need 24 across or 44 down, so a page of 23 x 23 takes one, and two
    // pages take two.
    AtlasPages pages{textures, 23, 23, 2};
    GlyphCache cache{raster, pages};

    void frame() {
        pages.beginFrame();
        cache.beginFrame();
    }
    bool ready(const char* text) { return cache.prepare(text, TextStyle::Regular, 20).has_value(); }
    std::size_t timesRendered(char32_t c) const {
        std::size_t n = 0;
        for (const auto& r : raster.rendered)
            n += std::get<2>(r) == c;
        return n;
    }
};

TEST_F(TwoGlyphPages, AGlyphWhosePageWasEmptiedIsRasterisedAgainWhenNextNeeded) {
    frame();
    ASSERT_TRUE(ready("A"));
    frame();
    ASSERT_TRUE(ready("B"));
    frame();
    ASSERT_TRUE(ready("A"));
    ASSERT_TRUE(ready("V")); // takes B's page, the one not used for longest
    EXPECT_TRUE(ready("A"));
    EXPECT_EQ(timesRendered(U'A'), 1u);
    frame();
    ASSERT_TRUE(ready("B"));
    // Once in the second frame and once now, because V took its page in between.
    EXPECT_EQ(timesRendered(U'B'), 2u);
}

TEST_F(TwoGlyphPages, AFullFrameWaitsRatherThanTakeAGlyphInUse) {
    frame();
    ASSERT_TRUE(ready("A"));
    ASSERT_TRUE(ready("B"));
    EXPECT_FALSE(ready("V"));
    EXPECT_TRUE(ready("A"));
    EXPECT_TRUE(ready("B"));
    // V is counted too: it was rasterised although no page could take it in that frame.
    EXPECT_EQ(raster.rendered.size(), 3u);
    frame();
    EXPECT_TRUE(ready("V"));
}

TEST_F(GlyphCacheTest, TextThatGrowsIsScaledFromAFewSizesAndSettlesOnItsOwn) {
    std::set<int> sizes;
    for (int f = 0; f <= 20; ++f) {
        frame();
        // The wanted size grows by a pixel a frame, from 20 to 40 before rounding, as for a number
        // that swells on screen.
        const int wanted = TextEmitter::quantisedPixelSize(20.0f + static_cast<float>(f));
        const auto ready = cache.prepare("-25", TextStyle::Bold, wanted);
        ASSERT_TRUE(ready) << f;
        // The glyphs drawn may be smaller or larger than wanted, but only within these two ratios,
        // so the scaling stays bounded both ways.
        EXPECT_LE(static_cast<float>(wanted),
                  static_cast<float>(ready->pixelSize) * GlyphCache::maximumUpscale);
        EXPECT_GE(static_cast<float>(wanted) * GlyphCache::maximumDownscale,
                  static_cast<float>(ready->pixelSize));
    }
    for (const auto& r : raster.rendered)
        sizes.insert(std::get<1>(r));
    EXPECT_LE(sizes.size(), 3u);
    const int last = TextEmitter::quantisedPixelSize(40.0f);
    // The last growing frame already asked for this size, so the text has kept still for more than
    // restFrames frames when the exact size is expected.
    for (int f = 0; f < GlyphCache::restFrames; ++f) {
        frame();
        ASSERT_TRUE(cache.prepare("-25", TextStyle::Bold, last));
    }
    EXPECT_EQ(cache.prepare("-25", TextStyle::Bold, last)->pixelSize, last);
}

TEST(GlyphCacheLayoutsTest, DropsTheLeastRecentLayoutsOverBudgetButNoneOfThisFrame) {
    FakeGlyphs raster;
    NullTextures textures;
    AtlasPages pages{textures, 512, 512, 1};
    GlyphCache cache{raster, pages, 2};
    auto frame = [&] {
        pages.beginFrame();
        cache.beginFrame();
    };
    frame();
    for (const char* text : {"A", "B", "V"})
        ASSERT_TRUE(cache.prepare(text, TextStyle::Regular, 10));
    // One over the budget of two, but all three were used in this frame, so none may go.
    EXPECT_EQ(cache.layoutCount(), 3u);
    frame();
    ASSERT_TRUE(cache.prepare("A", TextStyle::Regular, 10));
    ASSERT_TRUE(cache.prepare("AB", TextStyle::Regular, 10));
    // "A" and "AB" belong to this frame, so "B" and "V" are the ones dropped to get back to two.
    EXPECT_EQ(cache.layoutCount(), 2u);
    EXPECT_TRUE(cache.prepare("A", TextStyle::Regular, 10));
    EXPECT_EQ(cache.layoutCount(), 2u); // "A", used in this frame, was kept
}

} // namespace
} // namespace app
