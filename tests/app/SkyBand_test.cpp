#include "app/SkyBand.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <string_view>
#include <vector>

namespace app {
namespace {

constexpr float pi = 3.14159265f;

content::MeshData meshOf(std::vector<glm::vec3> corners, std::vector<std::uint32_t> indices) {
    content::MeshData mesh;
    for (const glm::vec3& p : corners)
        mesh.vertices.push_back({p, {0, 1, 0}, {1, 1, 1, 1}});
    mesh.indices = std::move(indices);
    return mesh;
}

// A unit square at height 0, its two triangles wound to face up (anticlockwise seen from above).
content::MeshData upSquare() {
    return meshOf({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, {0, 2, 1, 0, 3, 2});
}

TEST(SkyBandFloor, OnlyUpwardFacesThatFillTheFootprintHideTheSky) {
    // A box: the top fills the footprint, the bottom and sides face elsewhere.
    const content::MeshData box =
        meshOf({{0, 0, 0}, {2, 0, 0}, {2, 0, 1}, {0, 0, 1}, {0, 1, 0}, {2, 1, 0}, {2, 1, 1}, {0, 1, 1}},
               {4, 6, 5, 4, 7, 6, 0, 1, 2, 0, 2, 3, 0, 4, 5, 0, 5, 1, 3, 2, 6, 3, 6, 7});
    // Bumps: four triangles around a raised middle still cover the square once.
    const content::MeshData bumpy = meshOf({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}, {0.5f, 0.1f, 0.5f}},
                                           {0, 4, 1, 1, 4, 2, 2, 4, 3, 3, 4, 0});
    content::MeshData down = upSquare();
    std::swap(down.indices[1], down.indices[2]);
    std::swap(down.indices[4], down.indices[5]);
    content::MeshData half = upSquare();
    half.indices.resize(3);
    // A frame around a hole: its corners span the whole square, its faces do not.
    const content::MeshData frame =
        meshOf({{0, 0, 0}, {3, 0, 0}, {3, 0, 3}, {0, 0, 3}, {1, 0, 1}, {2, 0, 1}, {2, 0, 2}, {1, 0, 2}},
               {0, 4, 5, 0, 5, 1, 1, 5, 6, 1, 6, 2, 2, 6, 7, 2, 7, 3, 3, 7, 4, 3, 4, 0});
    struct Case {
        std::string_view name;
        const content::MeshData& mesh;
        bool fills;
    };
    const content::MeshData up = upSquare();
    for (const Case& c : {Case{"square", up, true}, Case{"box", box, true}, Case{"bumps", bumpy, true},
                          Case{"facing down", down, false}, Case{"half", half, false},
                          Case{"frame", frame, false}, Case{"empty", content::MeshData{}, false}})
        EXPECT_EQ(measureFloorCover(c.mesh).fillsFootprint, c.fills) << c.name;
    const FloorCover b = measureFloorCover(bumpy);
    EXPECT_EQ(b.lowest, glm::vec3(0, 0, 0));
    EXPECT_EQ(b.highest, glm::vec3(1, 0.1f, 1));
}

TEST(SkyBandFloor, IsPlacedOnlyWhenItStaysSquareAndUpright) {
    const FloorCover cover = measureFloorCover(upSquare());
    const glm::mat4 moved = glm::scale(glm::translate(glm::mat4(1), {-40, -0.5f, 10}), {80, 2, -300});
    const std::optional<PlacedFloor> placed = placeFloor(cover, moved);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->min, glm::vec2(-40, -290));
    EXPECT_EQ(placed->max, glm::vec2(40, 10));
    EXPECT_FLOAT_EQ(placed->bottom, -0.5f);

    EXPECT_FALSE(placeFloor(cover, glm::rotate(glm::mat4(1), 0.5f, {0, 1, 0})));
    EXPECT_FALSE(placeFloor(cover, glm::scale(glm::mat4(1), {1, -1, 1})));
    FloorCover holed = cover;
    holed.fillsFootprint = false;
    EXPECT_FALSE(placeFloor(holed, glm::mat4(1)));
}

// The ground of a long straight track, 80 wide; its top is a little above its bottom.
const PlacedFloor ground{{-40, -20}, {40, 1000}, 0, 0.02f};

// Whether every direction from `eye` with a heading in `headings`, sloping down at least `slope`,
// meets the floor's bottom inside its footprint and within `farClip`.
bool hidesAllSteeperThan(const glm::vec3& eye, const PlacedFloor& floor, const Headings& headings,
                         float farClip, float slope) {
    const float drop = eye.y - floor.bottom;
    for (int h = 0; h <= 40; ++h) {
        const float heading = headings.middle + headings.half * (static_cast<float>(h) / 20.0f - 1.0f);
        for (const float steeper : {1.0f, 1.5f, 4.0f, 40.0f}) {
            const float distance = drop / (slope * steeper);
            const glm::vec2 at =
                glm::vec2(eye.x, eye.z) + distance * glm::vec2(std::cos(heading), std::sin(heading));
            if (at.x < floor.min.x || at.x > floor.max.x || at.y < floor.min.y || at.y > floor.max.y ||
                std::hypot(distance, drop) > farClip)
                return false;
        }
    }
    return true;
}

TEST(SkyBandSlope, IsTheShallowestLookTheFloorStillHides) {
    struct Case {
        std::string_view name;
        glm::vec3 eye;
        Headings headings;
        float farClip;
        float slope; // expected
    };
    const float forward = pi / 2; // +z
    for (const Case& c : {
             // Straight ahead the ground runs 900 on; the sides are a right angle off.
             Case{"ahead", {0, 5, 100}, {forward, 0}, 1200, 5.0f / 900},
             // Thirty degrees either side, the side walls 40 away are met at 80.
             Case{"wide", {0, 5, 100}, {forward, pi / 6}, 1200, 5.0f / 80},
             Case{"off the middle", {30, 5, 100}, {forward, pi / 6}, 1200, 5.0f / 20},
             // Looking back, the nearest wall is met square on.
             Case{"looking back", {0, 5, 100}, {-forward, pi / 12}, 1200, 5.0f / 120},
             // A far clip nearer than the end of the ground cuts the reach.
             Case{"far clip", {0, 5, 100}, {forward, 0}, 200, 5.0f / std::sqrt(200.0f * 200 - 25)},
         }) {
        const float slope = hiddenBelowSlope(c.eye, ground, c.headings, c.farClip);
        EXPECT_NEAR(slope, c.slope, c.slope * 1e-4f) << c.name;
        EXPECT_TRUE(hidesAllSteeperThan(c.eye, ground, c.headings, c.farClip, slope * 1.0001f)) << c.name;
        EXPECT_FALSE(hidesAllSteeperThan(c.eye, ground, c.headings, c.farClip, slope * 0.99f)) << c.name;
    }
}

TEST(SkyBandSlope, HidesNothingFromBesideOrBelowTheFloor) {
    const Headings ahead{pi / 2, 0.3f};
    EXPECT_EQ(hiddenBelowSlope({50, 5, 100}, ground, ahead, 1200), noCut);
    EXPECT_EQ(hiddenBelowSlope({0, 5, -30}, ground, ahead, 1200), noCut);
    EXPECT_EQ(hiddenBelowSlope({0, 0.01f, 100}, ground, ahead, 1200), noCut);
    EXPECT_EQ(hiddenBelowSlope({0, 5, 100}, ground, ahead, 4), noCut);
}

TEST(SkyBandHeadings, HoldEveryDirectionTheViewSees) {
    struct Case {
        std::string_view name;
        glm::vec3 eye;
        glm::vec3 target;
    };
    for (const Case& c : {Case{"level", {0, 5, 0}, {0, 5, 10}}, Case{"chasing", {0, 6, -8}, {1, 1, 10}},
                          Case{"steeply down", {0, 20, 0}, {5, 0, 14}}}) {
        const glm::mat4 projection = glm::perspective(glm::radians(60.0f), 540.0f / 480.0f, 0.3f, 1200.0f);
        const glm::mat4 viewProjection = projection * glm::lookAt(c.eye, c.target, {0, 1, 0});
        const glm::mat4 inverse = glm::inverse(viewProjection);
        const std::optional<Headings> headings = viewHeadings(inverse);
        ASSERT_TRUE(headings) << c.name;
        float widest = 0;
        for (int i = 0; i <= 10; ++i)
            for (int j = 0; j <= 10; ++j) {
                const glm::vec4 far = inverse * glm::vec4(i / 5.0f - 1, j / 5.0f - 1, 1, 1);
                const glm::vec3 direction = glm::vec3(far) / far.w - c.eye;
                const float off =
                    std::abs(std::remainder(std::atan2(direction.z, direction.x) - headings->middle, 2 * pi));
                widest = std::max(widest, off);
            }
        EXPECT_LE(widest, headings->half + 1e-4f) << c.name;
        // Tight: the corners reach the edges of the span.
        EXPECT_GE(widest, headings->half - 1e-4f) << c.name;
    }
    const glm::mat4 down = glm::perspective(glm::radians(60.0f), 1.0f, 0.3f, 100.0f) *
                           glm::lookAt(glm::vec3(0, 10, 0), glm::vec3(0, 0, 0), glm::vec3(0, 0, 1));
    EXPECT_FALSE(viewHeadings(glm::inverse(down)));
}

TEST(SkyBandDome, TakesTheSlopeIntoTheDomesOwnSpace) {
    EXPECT_FLOAT_EQ(slopeInDome(0.1f, glm::mat3(500)), 0.1f);
    // Squashed to half its height, the dome's own slopes are twice the world's.
    EXPECT_FLOAT_EQ(slopeInDome(0.1f, glm::mat3(glm::scale(glm::mat4(1), {500, 250, 500}))), 0.2f);
    EXPECT_EQ(slopeInDome(0.1f, glm::mat3(glm::scale(glm::mat4(1), {500, 500, 400}))), noCut);
    EXPECT_EQ(slopeInDome(0.1f, glm::mat3(glm::rotate(glm::mat4(1), 0.2f, {1, 0, 0}))), noCut);
    EXPECT_EQ(slopeInDome(noCut, glm::mat3(1)), noCut);
}

} // namespace
} // namespace app
