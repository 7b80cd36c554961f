#pragma once

#include "engine/Ui.hpp"

#include <glm/glm.hpp>

#include <array>
#include <vector>

namespace app {

// A corner of a picture being cut: a 2D position (in whatever plane the cut is made), its colour
// and texture coordinates, all interpolated where an edge is cut.
struct FillVertex {
    glm::vec2 position;
    glm::vec4 color;
    glm::vec2 uv{0};
};

// Keeps the points p with dot(normal, p) <= offset.
struct HalfPlane {
    glm::vec2 normal;
    float offset;
};

// A convex region: the intersection of its half-planes.
struct FillRegion {
    std::array<HalfPlane, 4> planes;
    int planeCount = 0;
};

// What a fill shows of the unit rectangle: everything, nothing, or up to two convex regions.
// Horizontal fills grow from the left, vertical ones from the bottom, radial ones clockwise from
// the top (a half turn per region, so each stays convex).
struct FillShape {
    enum class Coverage { All, None, Regions };
    Coverage coverage = Coverage::All;
    std::array<FillRegion, 2> regions;
    int regionCount = 0;
};

FillShape fillShape(engine::FillMethod method, float amount);

// The rectangle -half..half as a region (a sprite mask).
FillRegion rectangleRegion(glm::vec2 half);

// Appends the part of the triangle inside the region as whole triangles (three vertices each).
void clipTriangle(const std::array<FillVertex, 3>& triangle, const FillRegion& region,
                  std::vector<FillVertex>& out);

} // namespace app
