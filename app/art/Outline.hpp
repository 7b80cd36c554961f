#pragma once

#include <span>
#include <vector>

#include <glm/glm.hpp>

namespace app::art {

// A closed loop of points, counter-clockwise, the last joined back to the first.
using Outline = std::vector<glm::vec2>;

Outline circle(glm::vec2 centre, float radius, int segments = 32);
Outline ellipse(glm::vec2 centre, glm::vec2 radii, float rotation = 0.0f, int segments = 28);
Outline roundedRect(glm::vec2 centre, glm::vec2 halfSize, float radius, int cornerSegments = 5);
// Stadium around the segment a-b.
Outline capsule(glm::vec2 a, glm::vec2 b, float radius, int capSegments = 6);
// Pointed star with its first tip at angle `rotation` from +X.
Outline star(glm::vec2 centre, float outerRadius, float innerRadius, int points, float rotation);
// Gear of `teeth` flat-topped teeth between the two radii.
Outline gear(glm::vec2 centre, float outerRadius, float rootRadius, int teeth);
Outline heart(glm::vec2 centre, float width, int segments = 44);
// Ribbon along a polyline whose width goes linearly from `startWidth` to `endWidth`.
Outline taperedStroke(std::span<const glm::vec2> points, float startWidth, float endWidth);

Outline moved(Outline outline, glm::vec2 offset);
Outline scaled(Outline outline, glm::vec2 factor, glm::vec2 pivot = {0, 0});
Outline rotated(Outline outline, float angle, glm::vec2 pivot = {0, 0});
// Moves every edge outward (negative: inward) by `distance`, mitring the corners.
Outline offset(const Outline& outline, float distance);

} // namespace app::art
