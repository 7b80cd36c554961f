#include "app/SkyBand.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace app {

namespace {

constexpr float pi = 3.14159265f;

// Turns nothing out of the world's axes (it may scale and mirror them).
bool square(const glm::mat3& m) {
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            if (row != column && std::abs(m[column][row]) > 1e-5f * glm::length(m[column]))
                return false;
    return true;
}

// From -pi to pi.
float wrapped(float angle) {
    return std::remainder(angle, 2 * pi);
}

} // namespace

FloorCover measureFloorCover(const content::MeshData& mesh) {
    FloorCover cover;
    if (mesh.vertices.empty())
        return cover;
    cover.lowest = cover.highest = mesh.vertices.front().position;
    for (const content::MeshVertex& v : mesh.vertices) {
        cover.lowest = glm::min(cover.lowest, v.position);
        cover.highest = glm::max(cover.highest, v.position);
    }
    // The upward faces' shadow on the ground, against the footprint: a height field laid edge to
    // edge fills it whole, and any hole or missing face leaves a part of it uncovered.
    double shadow = 0;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const glm::vec3 a = mesh.vertices[mesh.indices[i]].position;
        const glm::vec3 b = mesh.vertices[mesh.indices[i + 1]].position;
        const glm::vec3 c = mesh.vertices[mesh.indices[i + 2]].position;
        const float up = glm::cross(b - a, c - a).y;
        if (up > 0)
            shadow += 0.5 * static_cast<double>(up);
    }
    const glm::vec3 extent = cover.highest - cover.lowest;
    const double footprint = static_cast<double>(extent.x) * static_cast<double>(extent.z);
    cover.fillsFootprint = footprint > 0 && shadow >= footprint * 0.999;
    return cover;
}

std::optional<PlacedFloor> placeFloor(const FloorCover& cover, const glm::mat4& world) {
    if (!cover.fillsFootprint)
        return std::nullopt;
    if (!square(glm::mat3(world)) || world[1][1] <= 0)
        return std::nullopt;
    const glm::vec3 a = glm::vec3(world * glm::vec4(cover.lowest, 1));
    const glm::vec3 b = glm::vec3(world * glm::vec4(cover.highest, 1));
    return PlacedFloor{
        {std::min(a.x, b.x), std::min(a.z, b.z)}, {std::max(a.x, b.x), std::max(a.z, b.z)}, a.y, b.y};
}

std::optional<Headings> viewHeadings(const glm::mat4& inverseViewProjection) {
    auto unproject = [&](float x, float y, float z) {
        const glm::vec4 p = inverseViewProjection * glm::vec4(x, y, z, 1);
        return glm::vec3(p) / p.w;
    };
    const glm::vec3 eyeSide = unproject(0, 0, -1);
    const glm::vec3 middle = unproject(0, 0, 1) - eyeSide;
    const float middleHeading = std::atan2(middle.z, middle.x);
    float low = 0, high = 0;
    for (const float x : {-1.0f, 1.0f})
        for (const float y : {-1.0f, 1.0f}) {
            const glm::vec3 corner = unproject(x, y, 1) - unproject(x, y, -1);
            const float flat = std::hypot(corner.x, corner.z);
            if (flat < 1e-3f * glm::length(corner))
                return std::nullopt;
            const float off = wrapped(std::atan2(corner.z, corner.x) - middleHeading);
            low = std::min(low, off);
            high = std::max(high, off);
        }
    // Every direction inside the view is a sum of its corner directions, so its heading lies
    // between theirs, as long as they span less than half the horizon.
    if (high - low >= pi * 0.99f || glm::length(glm::vec2(middle.x, middle.z)) < 1e-3f * glm::length(middle))
        return std::nullopt;
    return Headings{wrapped(middleHeading + (low + high) * 0.5f), (high - low) * 0.5f};
}

float hiddenBelowSlope(const glm::vec3& eye, const PlacedFloor& floor, const Headings& headings,
                       float farClip) {
    // The mesh's own bumps are above its bottom, so a look from above its top that reaches the
    // bottom before leaving the footprint has met the mesh on the way.
    if (eye.y <= floor.top)
        return noCut;
    const glm::vec2 at(eye.x, eye.z);
    if (at.x <= floor.min.x || at.x >= floor.max.x || at.y <= floor.min.y || at.y >= floor.max.y)
        return noCut;
    // How far a look leaves the footprint, nearest over the headings: each side of the box is met
    // nearest along the heading closest to its own outward one.
    struct Side {
        float heading;
        float distance;
    };
    const Side sides[] = {{0, floor.max.x - at.x},
                          {pi * 0.5f, floor.max.y - at.y},
                          {pi, at.x - floor.min.x},
                          {-pi * 0.5f, at.y - floor.min.y}};
    float reach = std::numeric_limits<float>::infinity();
    for (const Side& side : sides) {
        const float apart = std::max(0.0f, std::abs(wrapped(side.heading - headings.middle)) - headings.half);
        if (apart < pi * 0.5f)
            reach = std::min(reach, side.distance / std::cos(apart));
    }
    const float drop = eye.y - floor.bottom;
    // Past the far clip the floor is not drawn.
    const float clipped = std::sqrt(std::max(0.0f, farClip * farClip - drop * drop));
    const float distance = std::min(reach, clipped);
    if (distance <= 0)
        return noCut;
    return std::min(noCut, drop / distance);
}

float slopeInDome(float slope, const glm::mat3& placed) {
    const float across = placed[0][0];
    if (slope >= noCut || !square(placed) || placed[1][1] <= 0 || across <= 0 ||
        std::abs(placed[2][2] - across) > 1e-5f * across)
        return noCut;
    return std::min(noCut, slope * across / placed[1][1]);
}

} // namespace app
