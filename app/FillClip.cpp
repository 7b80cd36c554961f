/*
 * Describes the visible part of a partly filled picture as half-planes and cuts triangles down to
 * it. fillShape yields convex regions in the unit rectangle, 0 to 1 with y upwards, while
 * rectangleRegion yields one centred on the origin; triangles must be in the same coordinates as
 * the region. clipTriangle handles one region and appends to its output, so a shape of two regions
 * takes a call for each.
 */
#include "app/FillClip.hpp"

#include <cmath>
#include <numbers>

namespace app {

namespace {

constexpr float fullTurn = 2 * std::numbers::pi_v<float>;

// Sine and cosine are swapped from the usual order, so angle 0 points up at (0, 1) and a quarter
// turn points right at (1, 0).
glm::vec2 clockwiseFromTop(float angle) {
    return {std::sin(angle), std::cos(angle)};
}

// The half turn from angle `from` to `to` (to - from <= pi) clockwise around the centre.
FillRegion wedge(float from, float to) {
    const glm::vec2 centre{0.5f, 0.5f};
    const glm::vec2 a = clockwiseFromTop(from);
    const glm::vec2 b = clockwiseFromTop(to);
    // Clockwise of the first ray and anticlockwise of the second.
    const glm::vec2 n1{-a.y, a.x};
    const glm::vec2 n2{b.y, -b.x};
    FillRegion region;
    // From 0 to a quarter turn, n1 is (-1, 0) and n2 is (0, -1), both with offset -0.5: x >= 0.5
    // and y >= 0.5, the top right quarter. Past a half turn the two planes would keep too little,
    // which is why the span is limited.
    region.planes[0] = {n1, glm::dot(n1, centre)};
    region.planes[1] = {n2, glm::dot(n2, centre)};
    region.planeCount = 2;
    return region;
}

} // namespace

FillRegion rectangleRegion(glm::vec2 half) {
    FillRegion region;
    region.planes = {HalfPlane{{1, 0}, half.x}, HalfPlane{{-1, 0}, half.x}, HalfPlane{{0, 1}, half.y},
                     HalfPlane{{0, -1}, half.y}};
    region.planeCount = 4;
    return region;
}

FillShape fillShape(engine::FillMethod method, float amount) {
    FillShape shape;
    if (method == engine::FillMethod::None || amount >= 1.0f)
        return shape;
    // Written as a negation so that a NaN amount also shows nothing.
    if (!(amount > 0.0f)) {
        shape.coverage = FillShape::Coverage::None;
        return shape;
    }
    shape.coverage = FillShape::Coverage::Regions;
    switch (method) {
    case engine::FillMethod::Horizontal:
        shape.regions[0].planes[0] = {{1, 0}, amount};
        shape.regions[0].planeCount = 1;
        shape.regionCount = 1;
        break;
    case engine::FillMethod::Vertical:
        shape.regions[0].planes[0] = {{0, 1}, amount};
        shape.regions[0].planeCount = 1;
        shape.regionCount = 1;
        break;
    case engine::FillMethod::Radial: {
        const float end = amount * fullTurn;
        const float half = fullTurn / 2;
        // An amount of 0.75 ends at 1.5 pi and gives two wedges, 0 to pi and pi to 1.5 pi; up to
        // 0.5 the first wedge is enough.
        shape.regions[0] = wedge(0, std::min(end, half));
        shape.regionCount = 1;
        if (end > half)
            shape.regions[shape.regionCount++] = wedge(half, end);
        break;
    }
    case engine::FillMethod::None:
        break;
    }
    return shape;
}

void clipTriangle(const std::array<FillVertex, 3>& triangle, const FillRegion& region,
                  std::vector<FillVertex>& out) {
    // Sutherland-Hodgman: each plane adds at most one corner, so four planes give at most seven.
    std::array<FillVertex, 8> polygon{};
    std::array<FillVertex, 8> next{};
    int count = 3;
    for (int i = 0; i < 3; ++i)
        polygon[static_cast<std::size_t>(i)] = triangle[static_cast<std::size_t>(i)];
    for (int p = 0; p < region.planeCount && count > 0; ++p) {
        const HalfPlane& plane = region.planes[static_cast<std::size_t>(p)];
        int kept = 0;
        for (int i = 0; i < count; ++i) {
            const FillVertex& a = polygon[static_cast<std::size_t>(i)];
            const FillVertex& b = polygon[static_cast<std::size_t>((i + 1) % count)];
            // Negative is inside, positive outside, zero on the plane itself.
            const float da = glm::dot(plane.normal, a.position) - plane.offset;
            const float db = glm::dot(plane.normal, b.position) - plane.offset;
            if (da <= 0)
                next[static_cast<std::size_t>(kept++)] = a;
            // Both tests are strict, so a corner lying on the plane is kept once above and not
            // added again as a crossing. They also keep da - db from being zero: with da = -1 and
            // db = 3, t is 0.25.
            if ((da < 0 && db > 0) || (da > 0 && db < 0)) {
                const float t = da / (da - db);
                next[static_cast<std::size_t>(kept++)] = {glm::mix(a.position, b.position, t),
                                                          glm::mix(a.color, b.color, t),
                                                          glm::mix(a.uv, b.uv, t)};
            }
        }
        polygon = next;
        count = kept;
    }
    // A fan around the first corner: five corners give three triangles, in the order of the
    // original outline. Fewer than three, as when the triangle only touches the region, append
    // nothing.
    for (int i = 1; i + 1 < count; ++i) {
        out.push_back(polygon[0]);
        out.push_back(polygon[static_cast<std::size_t>(i)]);
        out.push_back(polygon[static_cast<std::size_t>(i + 1)]);
    }
}

} // namespace app
