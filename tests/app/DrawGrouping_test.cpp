/*
 * Checks how DrawGrouping gathers pictures of one key into shared draws without changing what ends
 * up on top, and how pixelBox bounds a picture for that decision. The grouping tests mostly build
 * a scene with grouped and read it back with drawsOf as lists of places. Hand-made cases fix the
 * exact draws, random scenes check the ordering rule, and the last tests tie projected corners to
 * boxes and their overlap.
 */
#include "app/DrawGrouping.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace app {
namespace {

struct Picture {
    std::uint32_t key;
    PixelBox box;
};

// The pictures of each draw, by their place in the order they were added.
std::vector<std::vector<int>> drawsOf(const DrawGrouping& grouping) {
    std::vector<std::vector<int>> out;
    for (const DrawGrouping::Draw& draw : grouping.draws()) {
        std::vector<int>& pictures = out.emplace_back();
        // The pieces of a draw form a linked list through next, ended by none, since a draw can
        // take in a picture added long after its first. Reading first as a place works only for
        // groupings made by grouped.
        for (std::uint32_t p = draw.firstPiece; p != DrawGrouping::none; p = grouping.piece(p).next)
            pictures.push_back(static_cast<int>(grouping.piece(p).first));
    }
    return out;
}

// Each picture's first index is its place, so the draws name the pictures.
DrawGrouping grouped(const std::vector<Picture>& pictures) {
    DrawGrouping grouping;
    for (std::size_t i = 0; i < pictures.size(); ++i)
        grouping.add(pictures[i].key, pictures[i].box, static_cast<std::uint32_t>(i), 1);
    return grouping;
}

PixelBox box(float x0, float y0, float x1, float y1) {
    return {{x0, y0}, {x1, y1}};
}

TEST(DrawGroupingTest, GroupsByStateOnlyWhereTheOrderCannotShow) {
    // overLeftAndMiddle spans x 5 to 25 and so meets both left (0 to 10) and middle (20 to 30).
    // overMiddle lies inside middle, overRight meets right, and apart touches none of the others.
    const PixelBox left = box(0, 0, 10, 10), middle = box(20, 0, 30, 10), right = box(40, 0, 50, 10);
    const PixelBox overLeftAndMiddle = box(5, 0, 25, 10), overMiddle = box(22, 2, 28, 8);
    const PixelBox overRight = box(45, 0, 55, 10), apart = box(100, 100, 110, 110);
    struct Case {
        std::string name;
        std::vector<Picture> pictures;
        std::vector<std::vector<int>> draws;
    };
    // In the case that joins the latest draw, picture 2 has the key of picture 0 but covers
    // picture 1, so it opens a third draw. Picture 3 passes that draw to join picture 1, and
    // picture 4 joins picture 2.
    const std::vector<Case> cases = {
        {"apart pictures of a state share a draw across another state",
         {{0, left}, {1, middle}, {0, right}},
         {{0, 2}, {1}}},
        {"a picture over one of another state stays after it",
         {{0, left}, {1, overLeftAndMiddle}, {0, middle}},
         {{0}, {1}, {2}}},
        {"a picture passes the pictures it does not touch but not one it does",
         {{0, left}, {1, middle}, {2, right}, {0, overRight}},
         {{0}, {1}, {2}, {3}}},
        {"the same, where the picture it touches lies further back",
         {{0, left}, {1, middle}, {2, right}, {0, overMiddle}},
         {{0}, {1}, {2}, {3}}},
        {"pictures of one state keep their order, overlapping or not",
         {{0, left}, {0, overLeftAndMiddle}, {0, apart}, {0, left}},
         {{0, 1, 2, 3}}},
        {"a picture joins the latest draw of its state",
         {{0, left}, {1, middle}, {0, overMiddle}, {1, apart}, {0, apart}},
         {{0}, {1, 3}, {2, 4}}},
        {"overlapping pictures of two states alternate as they came",
         {{0, left}, {1, left}, {0, left}, {1, left}},
         {{0}, {1}, {2}, {3}}},
        {"a picture passes every draw it does not touch to reach its state",
         {{0, left}, {1, left}, {2, middle}, {1, right}, {0, apart}},
         {{0, 4}, {1, 3}, {2}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(drawsOf(grouped(c.pictures)), c.draws) << c.name;
}

TEST(DrawGroupingTest, RandomScenesKeepTheOrderOfOverlappingAndOfSameStatePictures) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> at(0, 200), size(2, 40);
        std::uniform_int_distribution<std::uint32_t> key(0, 3);
        std::vector<Picture> pictures;
        for (int i = 0; i < 300; ++i) {
            const glm::vec2 lo{at(random), at(random)};
            pictures.push_back({key(random), {lo, lo + glm::vec2(size(random), size(random))}});
        }
        const DrawGrouping grouping = grouped(pictures);
        // Turns the draws into each picture's position in the final order. With -1 for a picture
        // not seen yet, the check for repeats and the final count together prove that every
        // picture is drawn exactly once.
        std::vector<int> placeOf(pictures.size(), -1);
        int place = 0;
        for (const std::vector<int>& draw : drawsOf(grouping))
            for (int picture : draw) {
                ASSERT_EQ(placeOf[static_cast<std::size_t>(picture)], -1) << "drawn twice, seed " << seed;
                placeOf[static_cast<std::size_t>(picture)] = place++;
            }
        ASSERT_EQ(place, static_cast<int>(pictures.size())) << "seed " << seed;
        for (std::size_t i = 0; i < pictures.size(); ++i)
            for (std::size_t j = i + 1; j < pictures.size(); ++j) {
                // Two pictures may swap only if their keys differ and their boxes stay apart; any
                // other pair must keep the order it was added in.
                if (pictures[i].key == pictures[j].key || pictures[i].box.overlaps(pictures[j].box)) {
                    ASSERT_LT(placeOf[i], placeOf[j])
                        << "pictures " << i << " and " << j << ", seed " << seed;
                }
            }
        // Without grouping, about three pictures in four would start a draw of their own.
        EXPECT_LT(grouping.draws().size(), pictures.size() / 3) << "seed " << seed;
    }
}

TEST(DrawGroupingTest, WritesTheIndicesDrawAfterDraw) {
    DrawGrouping grouping;
    const std::vector<std::uint32_t> indices = {10, 11, 12, 20, 21, 22, 30, 31, 32, 33, 34, 35};
    grouping.add(0, box(0, 0, 10, 10), 0, 3);
    grouping.add(1, box(20, 0, 30, 10), 3, 3);
    // Shares the first key and touches nothing, so it joins the first draw: its six indices move
    // ahead of 20, 21 and 22, and that draw counts 3 + 6 = 9.
    grouping.add(0, box(40, 0, 50, 10), 6, 6);
    std::vector<std::uint32_t> out;
    EXPECT_EQ(grouping.order(indices, out), 12u);
    EXPECT_EQ(out, (std::vector<std::uint32_t>{10, 11, 12, 30, 31, 32, 33, 34, 35, 20, 21, 22}));
    ASSERT_EQ(grouping.draws().size(), 2u);
    EXPECT_EQ(grouping.draws()[0].count, 9u);
    EXPECT_EQ(grouping.draws()[1].count, 3u);
    grouping.clear();
    EXPECT_TRUE(grouping.draws().empty());
}

TEST(PixelBoxTest, BoundsWhatCanShowAndLeavesOutWhatCannot) {
    const glm::vec2 viewport{100, 50};
    // Maps x 0 to 100 and y 0 to 50 onto the viewport, so the corners are already in pixels. In
    // the first case 10.5 goes down to 10 and then 9, and 20.25 goes up to 21 and then 22.
    const glm::mat4 pixels = glm::ortho(0.0f, 100.0f, 0.0f, 50.0f, -1.0f, 1.0f);
    // A corner with z above 0 is behind this eye and has no usable projection. One such corner
    // among visible ones makes the box everywhere, while a picture wholly behind gets no box.
    const glm::mat4 eye = glm::perspective(1.0f, 2.0f, 0.1f, 100.0f); // looking down -z
    struct Case {
        std::string name;
        glm::mat4 viewProjection;
        std::vector<glm::vec3> corners;
        std::optional<PixelBox> expected;
    };
    const std::vector<Case> cases = {
        {"inside, widened to whole pixels and one more",
         pixels,
         {{10.5f, 5.2f, 0}, {20.25f, 5.2f, 0}, {20.25f, 8.6f, 0}},
         box(9, 4, 22, 10)},
        {"partly outside, not cut to the view",
         pixels,
         {{-5.5f, 40.5f, 0}, {5.5f, 40.5f, 0}, {5.5f, 60.5f, 0}},
         box(-7, 39, 7, 62)},
        {"wholly left of the view", pixels, {{-20, 5, 0}, {-1, 5, 0}, {-1, 20, 0}}, std::nullopt},
        {"wholly above, though across its width",
         pixels,
         {{-50, 51, 0}, {150, 51, 0}, {150, 80, 0}},
         std::nullopt},
        {"beyond the far side", pixels, {{10, 10, 5}, {20, 10, 5}, {20, 20, 5}}, std::nullopt},
        {"all corners on one point", pixels, {{30, 30, 0}, {30, 30, 0}, {30, 30, 0}}, std::nullopt},
        {"a line without width", pixels, {{30, 10, 0}, {30, 20, 0}, {30, 40, 0}}, std::nullopt},
        {"a corner behind the eye", eye, {{0, 0, -5}, {1, 0, -5}, {0, 0, 5}}, PixelBox::everywhere()},
        {"every corner behind the eye", eye, {{0, 0, 5}, {1, 0, 5}, {0, 1, 5}}, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<PixelBox> got = pixelBox(c.corners, c.viewProjection, viewport);
        // Stops on a mismatch, since the comparisons below read c.expected whenever a box came
        // back.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.name;
        if (got) {
            EXPECT_EQ(got->min, c.expected->min) << c.name;
            EXPECT_EQ(got->max, c.expected->max) << c.name;
        }
    }
}

TEST(PixelBoxTest, PicturesThatOnlyMeetAtAnEdgeOverlap) {
    const glm::mat4 pixels = glm::ortho(0.0f, 100.0f, 0.0f, 100.0f, -1.0f, 1.0f);
    const std::vector<glm::vec3> a = {{10, 10, 0}, {20, 10, 0}, {20, 20, 0}};
    const std::vector<glm::vec3> b = {{20, 10, 0}, {30, 10, 0}, {30, 20, 0}};
    // With the extra pixel, a reaches x 21 and b starts at 19, so they overlap; c starts at 23 and
    // stays clear.
    const std::vector<glm::vec3> c = {{24, 10, 0}, {30, 10, 0}, {30, 20, 0}};
    const PixelBox boxA = *pixelBox(a, pixels, {100, 100});
    EXPECT_TRUE(boxA.overlaps(*pixelBox(b, pixels, {100, 100})));
    EXPECT_FALSE(boxA.overlaps(*pixelBox(c, pixels, {100, 100})));
}

} // namespace
} // namespace app
