/*
 * Cuts a polygon into triangles by ear clipping. triangulate keeps a list of the corner indices
 * still in play, put into counter-clockwise order by signedArea2, and removes one corner per pass
 * until fewer than three remain. For a square it emits (3, 0, 1), then (3, 1, 2).
 */
#include "app/art/Triangulate.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace app::art {
namespace {

// Below this twice-area a corner counts as collinear.
constexpr float kFlat = 1e-9f;

// Positive when a, b, c turn left, negative when they turn right; the size is twice the triangle's
// area.
float cross(glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Needs a, b, c counter-clockwise. The tolerance makes a point lying on an edge count as inside,
// so it blocks an ear.
bool isInsideOrOn(glm::vec2 point, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return cross(a, b, point) >= -kFlat && cross(b, c, point) >= -kFlat && cross(c, a, point) >= -kFlat;
}

} // namespace

float signedArea2(std::span<const glm::vec2> polygon) {
    float area = 0.0f;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const glm::vec2 a = polygon[i];
        const glm::vec2 b = polygon[(i + 1) % polygon.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area;
}

std::vector<uint32_t> triangulate(std::span<const glm::vec2> polygon) {
    std::vector<uint32_t> result;
    if (polygon.size() < 3) {
        return result;
    }
    std::vector<uint32_t> remaining(polygon.size());
    std::iota(remaining.begin(), remaining.end(), 0u);
    // Reversing the indices, not the points, keeps the results valid for the caller's own order.
    if (signedArea2(polygon) < 0.0f) {
        std::reverse(remaining.begin(), remaining.end());
    }
    const auto at = [&](size_t i) { return polygon[remaining[i % remaining.size()]]; };
    while (remaining.size() >= 3) {
        const size_t count = remaining.size();
        bool hasClipped = false;
        for (size_t i = 0; i < count && !hasClipped; ++i) {
            const glm::vec2 a = at(i + count - 1);
            const glm::vec2 b = at(i);
            const glm::vec2 c = at(i + 1);
            const float turn = cross(a, b, c);
            // A flat corner goes without a triangle. Setting hasClipped ends the scan, because
            // count no longer matches the shortened list.
            if (std::fabs(turn) <= kFlat) {
                remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(i));
                hasClipped = true;
                continue;
            }
            // A right turn is a reflex corner, which cannot be an ear until clipping changes its
            // neighbours.
            if (turn < 0.0f) {
                continue;
            }
            bool isEar = true;
            for (size_t j = 0; j < count && isEar; ++j) {
                const glm::vec2 other = at(j);
                // Compared by position, not index, so another point that coincides with a corner
                // does not block the ear.
                const bool isCorner = other == a || other == b || other == c;
                isEar = isCorner || !isInsideOrOn(other, a, b, c);
            }
            if (isEar) {
                result.insert(result.end(),
                              {remaining[(i + count - 1) % count], remaining[i], remaining[(i + 1) % count]});
                remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(i));
                hasClipped = true;
            }
        }
        // Only a self-touching outline gets here; stop rather than emit overlapping triangles.
        if (!hasClipped) {
            break;
        }
    }
    return result;
}

} // namespace app::art
