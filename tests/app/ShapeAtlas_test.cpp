#include "app/ShapeAtlas.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <vector>

namespace {

using app::ShapeAtlas;

// The size a cache holding `sizes`, in the order given, serves a picture wanted at `wanted` from.
std::optional<glm::ivec2> chosen(const std::vector<glm::ivec2>& sizes, glm::ivec2 wanted) {
    std::optional<glm::ivec2> best;
    std::optional<ShapeAtlas::NearScore> bestScore;
    for (glm::ivec2 size : sizes) {
        const std::optional<ShapeAtlas::NearScore> score = ShapeAtlas::nearScore(size, wanted);
        if (score && (!bestScore || *score < *bestScore)) {
            best = size;
            bestScore = score;
        }
    }
    return best;
}

struct Case {
    const char* name;
    glm::ivec2 wanted;
    std::vector<glm::ivec2> held;
    std::optional<glm::ivec2> served;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class NearPictureCases : public ::testing::TestWithParam<Case> {};

// The cache keeps its pictures in an order that changes from run to run, so every order of the
// same pictures must serve the same one, or a fixed run draws a different picture now and then.
TEST_P(NearPictureCases, ServesTheSamePictureWhateverOrderTheyAreHeldIn) {
    const Case& c = GetParam();
    std::vector<glm::ivec2> held = c.held;
    std::sort(held.begin(), held.end(),
              [](glm::ivec2 a, glm::ivec2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    do {
        const std::optional<glm::ivec2> served = chosen(held, c.wanted);
        ASSERT_EQ(served.has_value(), c.served.has_value());
        if (served) {
            ASSERT_EQ(served->x, c.served->x);
            ASSERT_EQ(served->y, c.served->y);
        }
    } while (std::next_permutation(held.begin(), held.end(), [](glm::ivec2 a, glm::ivec2 b) {
        return a.x != b.x ? a.x < b.x : a.y < b.y;
    }));
}

INSTANTIATE_TEST_SUITE_P(
    ShapeAtlas, NearPictureCases,
    ::testing::Values(
        // Both are scaled up by the same least factor; the one kept in proportion looks right.
        Case{"SmallerAlikeInScaleKeepsProportion", {28, 28}, {{26, 30}, {26, 26}}, glm::ivec2{26, 26}},
        Case{"LargerAlikeInScaleKeepsProportion", {28, 28}, {{30, 34}, {34, 34}}, glm::ivec2{34, 34}},
        // Stretched alike either way: the narrower, rather than whichever comes first.
        Case{"MirroredSizes", {28, 28}, {{30, 28}, {28, 30}}, glm::ivec2{28, 30}},
        Case{"MirroredSmallerSizes", {28, 28}, {{26, 24}, {24, 26}}, glm::ivec2{24, 26}},
        Case{"LargerBeforeNearerSmaller", {28, 28}, {{27, 27}, {40, 40}}, glm::ivec2{40, 40}},
        Case{"NearestOfTheLarger", {28, 28}, {{40, 40}, {30, 30}, {36, 36}, {20, 20}}, glm::ivec2{30, 30}},
        Case{"NearestOfTheSmaller", {28, 28}, {{20, 20}, {26, 26}, {24, 24}}, glm::ivec2{26, 26}},
        Case{"NoneScaledTooFar", {28, 28}, {{57, 57}, {18, 18}, {28, 60}}, std::nullopt}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

} // namespace
