#include "app/ShapeCache.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <optional>

namespace app {
namespace {

// A 5 x 4 mask far from the origin and turned a quarter about the view axis, as a board's mask may
// be: its local x runs along world y.
MaskClip boardMask() {
    MaskClip mask;
    mask.fromMask = glm::rotate(glm::translate(glm::mat4(1), glm::vec3(1002, 1.5f, 0)), glm::radians(90.0f),
                                glm::vec3(0, 0, 1));
    mask.toMask = glm::inverse(mask.fromMask);
    mask.region = rectangleRegion({2.5f, 2});
    return mask;
}

TEST(ShapeCacheTest, AMaskKeepsOnlyPointsInItsRectangleAndPlane) {
    const MaskClip mask = boardMask();
    struct Case {
        const char* what;
        glm::vec3 local; // in the mask's space
        bool kept;
    };
    const Case cases[] = {
        {"centre", {0, 0, 0}, true},
        {"just inside a corner", {2.49f, 1.99f, 0}, true},
        {"past the right edge", {2.51f, 0, 0}, false},
        {"past the left edge", {-2.51f, 0, 0}, false},
        {"past the top edge", {0, 2.01f, 0}, false},
        {"past the bottom edge", {0, -2.01f, 0}, false},
        {"off the plane", {0, 0, 0.01f}, false},
        {"a hair off the plane", {1, 1, 5e-4f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<glm::vec3> kept = keptByMask(mask, mask.fromMask * glm::vec4(c.local, 1));
        ASSERT_EQ(kept.has_value(), c.kept);
        if (!kept)
            continue;
        // Where the cut puts it: the same point, laid into the mask's plane.
        const glm::vec3 expected(mask.fromMask * glm::vec4(c.local.x, c.local.y, 0, 1));
        EXPECT_NEAR(glm::distance(*kept, expected), 0.0f, 1e-3f);
    }
}

} // namespace
} // namespace app
