#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

namespace app::art {

// Twice the signed area: positive for a counter-clockwise loop.
float signedArea2(std::span<const glm::vec2> polygon);

// Splits a simple polygon (either winding, no holes) into triangles by ear clipping. Returns
// indices into `polygon`, three per triangle, each triangle counter-clockwise; collinear corners
// are dropped rather than turned into slivers.
std::vector<uint32_t> triangulate(std::span<const glm::vec2> polygon);

} // namespace app::art
