#pragma once

#include "engine/Render.hpp"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace app {

struct LineVertex {
    glm::vec3 position; // in the drawer's local space
    glm::vec4 color;
};

// Triangles of a thick polyline in its local XY plane: a band per segment whose width and colour
// run from one point's to the next, and a disc at every point, so joins and ends come out round
// whatever the angle. Appends to the vectors (which keep their capacity between calls).
void buildPolyline(const std::vector<engine::Polyline::Point>& points, float baseThickness,
                   std::vector<LineVertex>& vertices, std::vector<std::uint32_t>& indices);

inline constexpr int polylineDiscSegments = 12;

} // namespace app
