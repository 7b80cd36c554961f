/*
 * Checks a cache of rendered text that works to a byte budget, using a fake rasterizer that
 * records each render and release. A lookup renders only on a miss, and textures are freed oldest
 * use first, where age is counted by beginFrame calls. Textures used in the current frame are kept
 * even over budget, so the tests call beginFrame between uses that must differ in age.
 */
#include "app/TextCache.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace app {
namespace {

// Renders every text as a 10 x 10 texture (400 bytes) with a fresh id, and notes what is freed.
class FakeRasterizer : public TextRasterizer {
public:
    TextTexture render(std::string_view text, int pixelSize, TextStyle style) override {
        rendered.push_back(std::string(text) + "@" + std::to_string(pixelSize) +
                           (style == TextStyle::Bold ? "b" : ""));
        // Ids count up from 1, so a text rendered again would come back with a different id.
        return {++lastId, 10, 10};
    }
    void release(const TextTexture& texture) override { released.push_back(texture.texture); }
    std::vector<std::string> rendered;
    std::vector<std::uint32_t> released;
    std::uint32_t lastId = 0;
};

constexpr std::size_t entryBytes = 400;

TEST(TextCacheTest, RendersEachTextSizeAndStyleOnceAcrossFrames) {
    FakeRasterizer raster;
    TextCache cache(raster, 100 * entryBytes);
    for (int frame = 0; frame < 3; ++frame) {
        cache.beginFrame();
        cache.get("LEVEL 1", 48, TextStyle::Bold);
        cache.get("LEVEL 1", 48, TextStyle::Bold);
        cache.get("LEVEL 1", 24, TextStyle::Bold);
        cache.get("LEVEL 1", 48, TextStyle::Regular);
    }
    EXPECT_EQ(raster.rendered, (std::vector<std::string>{"LEVEL 1@48b", "LEVEL 1@24b", "LEVEL 1@48"}));
    EXPECT_EQ(cache.count(), 3u);
    EXPECT_EQ(cache.bytes(), 3 * entryBytes);
}

TEST(TextCacheTest, OverBudgetFreesTheLeastRecentlyUsed) {
    FakeRasterizer raster;
    TextCache cache(raster, 3 * entryBytes);
    cache.beginFrame();
    const std::uint32_t a = cache.get("a", 10, TextStyle::Bold).texture;
    cache.beginFrame();
    const std::uint32_t b = cache.get("b", 10, TextStyle::Bold).texture;
    cache.beginFrame();
    cache.get("c", 10, TextStyle::Bold);
    cache.beginFrame();
    cache.get("a", 10, TextStyle::Bold); // a is fresh again; b is now the oldest
    cache.beginFrame();
    cache.get("d", 10, TextStyle::Bold);
    // The budget holds three entries, 1200 bytes; d brings the total to 1600, so one must go, and
    // b was used longest ago.
    EXPECT_EQ(raster.released, std::vector<std::uint32_t>{b});
    EXPECT_EQ(cache.count(), 3u);
    // The same id, with still only four renders, shows that a was not freed and made again.
    EXPECT_EQ(cache.get("a", 10, TextStyle::Bold).texture, a);
    EXPECT_EQ(raster.rendered.size(), 4u);
}

TEST(TextCacheTest, NeverFreesATextureUsedInTheCurrentFrame) {
    // Its quad may still wait in a batch; going over budget for a frame is the lesser harm.
    FakeRasterizer raster;
    TextCache cache(raster, 2 * entryBytes);
    cache.beginFrame();
    std::vector<std::uint32_t> ids;
    for (const char* text : {"one", "two", "three", "four"})
        ids.push_back(cache.get(text, 12, TextStyle::Regular).texture);
    EXPECT_TRUE(raster.released.empty());
    EXPECT_EQ(cache.count(), 4u);
    cache.beginFrame();
    cache.get("four", 12, TextStyle::Regular);
    // With "four" in use again, "five" takes the total to 2000 bytes against a budget of 800, so
    // the three last used in the earlier frame all go.
    cache.get("five", 12, TextStyle::Regular);
    // Back under budget as soon as older frames' textures can go.
    std::sort(raster.released.begin(), raster.released.end());
    EXPECT_EQ(raster.released, (std::vector<std::uint32_t>{ids[0], ids[1], ids[2]}));
    EXPECT_EQ(cache.bytes(), 2 * entryBytes);
}

TEST(TextCacheTest, ClearingFreesEverything) {
    // Declared outside the block because the cache releases its textures through it on
    // destruction, at the block's end.
    FakeRasterizer raster;
    {
        TextCache cache(raster, 10 * entryBytes);
        cache.beginFrame();
        cache.get("x", 10, TextStyle::Bold);
        cache.get("y", 10, TextStyle::Bold);
    }
    EXPECT_EQ(raster.released.size(), 2u);
}

} // namespace
} // namespace app
