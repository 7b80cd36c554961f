/*
 * Generates and transforms closed 2D outlines, stored as points whose last one joins back to the
 * first implicitly. The generators produce counter-clockwise loops for positive sizes, and
 * scaled() restores that order after mirroring. The transforming functions return a new outline
 * and leave the caller's untouched, so calls can be chained. offset() accepts either winding and
 * keeps the number and order of points, which lets the result be paired with its source.
 */
#include "app/art/Outline.hpp"

#include <algorithm>
#include <cmath>

#include "app/art/Triangulate.hpp"

namespace app::art {
namespace {

constexpr float kTau = 6.28318530718f;
// Mitres of sharp corners are cut at this multiple of the offset distance.
constexpr float kMiterLimit = 2.5f;

glm::vec2 direction(float angle) {
    return {std::cos(angle), std::sin(angle)};
}

// Points of an arc from `from` to `to` (radians, counter-clockwise when to > from), both ends included.
void appendArc(Outline& outline, glm::vec2 centre, float radius, float from, float to, int segments) {
    // Adds segments + 1 points, and segments must be at least 1 because it is the divisor below.
    for (int i = 0; i <= segments; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(segments);
        outline.push_back(centre + radius * direction(from + (to - from) * t));
    }
}

} // namespace

Outline circle(glm::vec2 centre, float radius, int segments) {
    return ellipse(centre, glm::vec2(radius), 0.0f, segments);
}

Outline ellipse(glm::vec2 centre, glm::vec2 radii, float rotation, int segments) {
    Outline outline;
    const glm::vec2 axisX = direction(rotation);
    // axisX turned a quarter counter-clockwise, so rotation tilts the ellipse without changing its
    // winding.
    const glm::vec2 axisY{-axisX.y, axisX.x};
    for (int i = 0; i < segments; ++i) {
        const glm::vec2 unit = direction(kTau * static_cast<float>(i) / static_cast<float>(segments));
        outline.push_back(centre + axisX * (unit.x * radii.x) + axisY * (unit.y * radii.y));
    }
    return outline;
}

Outline roundedRect(glm::vec2 centre, glm::vec2 halfSize, float radius, int cornerSegments) {
    // A larger radius would make the corner centres cross over. With half size (0.075, 0.25) and
    // radius 0.075 the inner box has no width, and the ends become semicircles.
    radius = std::min({radius, halfSize.x, halfSize.y});
    const glm::vec2 inner = halfSize - glm::vec2(radius);
    const glm::vec2 corners[] = {
        {inner.x, inner.y}, {-inner.x, inner.y}, {-inner.x, -inner.y}, {inner.x, -inner.y}};
    Outline outline;
    for (int corner = 0; corner < 4; ++corner) {
        const float from = kTau * 0.25f * static_cast<float>(corner);
        // Corner n covers the quarter turn that starts at n * 90 degrees. The straight sides need
        // no points of their own, as they join the end of one arc to the start of the next.
        appendArc(outline, centre + corners[corner], radius, from, from + kTau * 0.25f, cornerSegments);
    }
    return outline;
}

Outline capsule(glm::vec2 a, glm::vec2 b, float radius, int capSegments) {
    const glm::vec2 along = b - a;
    const float angle = std::atan2(along.y, along.x);
    Outline outline;
    // Half a turn around b and then half a turn around a, with the long sides formed by the joins.
    // If a equals b the angle is 0 and the two halves make a circle.
    appendArc(outline, b, radius, angle - kTau * 0.25f, angle + kTau * 0.25f, capSegments);
    appendArc(outline, a, radius, angle + kTau * 0.25f, angle + kTau * 0.75f, capSegments);
    return outline;
}

Outline star(glm::vec2 centre, float outerRadius, float innerRadius, int points, float rotation) {
    Outline outline;
    for (int i = 0; i < points * 2; ++i) {
        const float radius = i % 2 == 0 ? outerRadius : innerRadius;
        // Outer and inner points alternate at half the tip spacing, so five points give a step of
        // 36 degrees.
        outline.push_back(centre +
                          radius * direction(rotation + kTau * static_cast<float>(i) / (2.0f * points)));
    }
    return outline;
}

Outline gear(glm::vec2 centre, float outerRadius, float rootRadius, int teeth) {
    Outline outline;
    const float pitch = kTau / static_cast<float>(teeth);
    for (int tooth = 0; tooth < teeth; ++tooth) {
        const float start = pitch * static_cast<float>(tooth);
        // Tooth flanks lean in a little so the top is narrower than the base.
        outline.push_back(centre + rootRadius * direction(start));
        outline.push_back(centre + outerRadius * direction(start + pitch * 0.12f));
        outline.push_back(centre + outerRadius * direction(start + pitch * 0.42f));
        outline.push_back(centre + rootRadius * direction(start + pitch * 0.54f));
    }
    return outline;
}

Outline heart(glm::vec2 centre, float width, int segments) {
    // The classic heart curve spans 32 units across and 29 from the tip to the top of the lobes.
    const float scale = width / 32.0f;
    Outline outline;
    for (int i = 0; i < segments; ++i) {
        const float t = kTau * static_cast<float>(i) / static_cast<float>(segments);
        const float x = 16.0f * std::pow(std::sin(t), 3.0f);
        const float y =
            13.0f * std::cos(t) - 5.0f * std::cos(2 * t) - 2.0f * std::cos(3 * t) - std::cos(4 * t);
        // The curve reaches from -17 at the tip to about 12 at the lobes, so adding 2.5 centres it
        // vertically.
        outline.push_back(centre + scale * glm::vec2(x, y + 2.5f));
    }
    // The curve runs clockwise.
    std::reverse(outline.begin(), outline.end());
    return outline;
}

Outline taperedStroke(std::span<const glm::vec2> points, float startWidth, float endWidth) {
    Outline left;
    Outline right;
    for (size_t i = 0; i < points.size(); ++i) {
        const glm::vec2 before = points[i == 0 ? 0 : i - 1];
        const glm::vec2 after = points[std::min(i + 1, points.size() - 1)];
        // The direction is taken between the two neighbours, which averages the bend at inner
        // points. At the ends the point itself stands in for the absent neighbour.
        const glm::vec2 tangent = glm::normalize(after - before);
        const glm::vec2 normal{-tangent.y, tangent.x};
        const float t =
            points.size() > 1 ? static_cast<float>(i) / static_cast<float>(points.size() - 1) : 0.0f;
        const float halfWidth = 0.5f * (startWidth + (endWidth - startWidth) * t);
        left.push_back(points[i] + normal * halfWidth);
        right.push_back(points[i] - normal * halfWidth);
    }
    // Forwards along the right side and back along the left gives one counter-clockwise loop.
    Outline outline(right.begin(), right.end());
    outline.insert(outline.end(), left.rbegin(), left.rend());
    return outline;
}

Outline moved(Outline outline, glm::vec2 offset) {
    for (glm::vec2& point : outline) {
        point += offset;
    }
    return outline;
}

Outline scaled(Outline outline, glm::vec2 factor, glm::vec2 pivot) {
    for (glm::vec2& point : outline) {
        point = pivot + (point - pivot) * factor;
    }
    // A single negative factor mirrors the outline and flips its winding. Two negative factors
    // amount to a half turn, so the order is kept.
    if (factor.x * factor.y < 0.0f) {
        std::reverse(outline.begin(), outline.end());
    }
    return outline;
}

Outline rotated(Outline outline, float angle, glm::vec2 pivot) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    for (glm::vec2& point : outline) {
        const glm::vec2 d = point - pivot;
        point = pivot + glm::vec2(c * d.x - s * d.y, s * d.x + c * d.y);
    }
    return outline;
}

Outline offset(const Outline& outline, float distance) {
    const float side = signedArea2(outline) >= 0.0f ? 1.0f : -1.0f;
    const size_t count = outline.size();
    Outline result;
    result.reserve(count);
    auto edgeNormal = [&](size_t from) {
        const glm::vec2 edge = outline[(from + 1) % count] - outline[from];
        const float length = glm::length(edge);
        // Repeated points, such as those in a fully rounded rectangle, have an edge of zero
        // length. A zero normal makes each of them follow its other edge by the full distance.
        return length > 0.0f ? side * glm::vec2(edge.y, -edge.x) / length : glm::vec2(0.0f);
    };
    for (size_t i = 0; i < count; ++i) {
        const glm::vec2 before = edgeNormal((i + count - 1) % count);
        const glm::vec2 after = edgeNormal(i);
        const glm::vec2 sum = before + after;
        const float denominator = 1.0f + glm::dot(before, after);
        // Moves both adjoining edges out by exactly the distance. At a square corner the normals
        // (1, 0) and (0, 1) give (1, 1) / 1, a shift of length 1.41. When the edges double back
        // the divisor approaches zero, so one edge's normal is used instead.
        glm::vec2 shift = denominator > 1e-4f ? sum / denominator : after;
        if (glm::length(shift) > kMiterLimit) {
            shift = glm::normalize(shift) * kMiterLimit;
        }
        result.push_back(outline[i] + shift * distance);
    }
    return result;
}

} // namespace app::art
