/*
 * Turns points into indexed triangles: first a four-cornered band for each segment, then a disc
 * over every point to round the joins and ends. New indices count from the current vertex total,
 * so several lines can share the same vectors.
 */
#include "app/PolylineMesh.hpp"

#include <cmath>
#include <numbers>

namespace app {

namespace {

glm::vec4 toVec4(const engine::Color& c) {
    return {c.r, c.g, c.b, c.a};
}

// Adds a centre, 12 rim vertices and 12 triangles fanned around the centre, 36 indices in all.
void disc(const engine::Polyline::Point& point, float radius, std::vector<LineVertex>& vertices,
          std::vector<std::uint32_t>& indices) {
    const auto centre = static_cast<std::uint32_t>(vertices.size());
    const glm::vec4 color = toVec4(point.color);
    vertices.push_back({point.position, color});
    for (int i = 0; i < polylineDiscSegments; ++i) {
        const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / polylineDiscSegments;
        vertices.push_back({point.position + glm::vec3(std::cos(angle), std::sin(angle), 0) * radius, color});
    }
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(polylineDiscSegments); ++i) {
        indices.push_back(centre);
        indices.push_back(centre + 1 + i);
        // The remainder closes the circle: for i = 11 it leads back to the first rim vertex.
        indices.push_back(centre + 1 + (i + 1) % polylineDiscSegments);
    }
}

} // namespace

void buildPolyline(const std::vector<engine::Polyline::Point>& points, float baseThickness,
                   std::vector<LineVertex>& vertices, std::vector<std::uint32_t>& indices) {
    // Writing i + 1 < size keeps an empty list from wrapping around, as size() - 1 would. A single
    // point yields no band, just its disc.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const engine::Polyline::Point& a = points[i];
        const engine::Polyline::Point& b = points[i + 1];
        const glm::vec2 along = glm::vec2(b.position - a.position);
        const float length = glm::length(along);
        // Points that coincide in XY have no direction, and dividing by their length would fail.
        // Their discs are still drawn.
        if (length <= 1e-6f)
            continue;
        const glm::vec2 d = along / length;
        // The direction turned a quarter to the left: (1, 0) gives (0, 1).
        const glm::vec3 side{-d.y, d.x, 0};
        // Half the width goes to each side: base 0.2 with thickness 1.5 gives 0.15, the same as
        // the disc's radius there.
        const float ha = 0.5f * baseThickness * a.thickness;
        const float hb = 0.5f * baseThickness * b.thickness;
        const auto first = static_cast<std::uint32_t>(vertices.size());
        vertices.push_back({a.position + side * ha, toVec4(a.color)});
        vertices.push_back({a.position - side * ha, toVec4(a.color)});
        vertices.push_back({b.position - side * hb, toVec4(b.color)});
        vertices.push_back({b.position + side * hb, toVec4(b.color)});
        for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u})
            indices.push_back(first + k);
    }
    for (const engine::Polyline::Point& point : points)
        disc(point, 0.5f * baseThickness * point.thickness, vertices, indices);
}

} // namespace app
