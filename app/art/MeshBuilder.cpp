/*
 * Turns primitives into flat-shaded triangles. Boxes, frustums and spheres are broken down into
 * quads and polygons, which place their corners through the current transform and pass them to
 * emitFace, the one method that appends to the mesh. Normals are computed from placed corners, so
 * the transform needs no separate normal matrix and the top light follows the final orientation.
 * Colour, transform and light setting affect only faces added after they are set.
 */
#include "app/art/MeshBuilder.hpp"

#include <algorithm>
#include <cmath>

namespace app::art {
namespace {

constexpr float kTau = 6.28318530718f;
// Twice the area below which a face is treated as a sliver and dropped.
constexpr float kMinDoubleArea = 1e-8f;

// Left unnormalised on purpose: its length is twice the triangle's area, which the sliver tests
// compare with kMinDoubleArea.
glm::vec3 faceNormal(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    return glm::cross(b - a, c - a);
}

} // namespace

Ring regularRing(float height, float radiusX, float radiusZ, int sides) {
    Ring ring;
    ring.reserve(static_cast<size_t>(sides));
    for (int i = 0; i < sides; ++i) {
        const float angle = kTau * static_cast<float>(i) / static_cast<float>(sides);
        // -sin on z makes the loop counter-clockwise seen from above.
        ring.push_back({radiusX * std::cos(angle), height, -radiusZ * std::sin(angle)});
    }
    return ring;
}

Ring chamferedRing(float height, float halfX, float halfZ, float chamfer) {
    const float cx = std::min(chamfer, halfX);
    const float cz = std::min(chamfer, halfZ);
    return {{halfX, height, cz},           {halfX, height, -cz},       {halfX - cx, height, -halfZ},
            {-halfX + cx, height, -halfZ}, {-halfX, height, -cz},      {-halfX, height, cz},
            {-halfX + cx, height, halfZ},  {halfX - cx, height, halfZ}};
}

Ring shifted(Ring ring, glm::vec3 offset) {
    for (glm::vec3& point : ring) {
        point += offset;
    }
    return ring;
}

glm::vec3 MeshBuilder::place(glm::vec3 point) const {
    return glm::vec3(transform_ * glm::vec4(point, 1.0f));
}

glm::vec4 MeshBuilder::shade(glm::vec3 normal) const {
    if (!hasTopLight_) {
        return color_;
    }
    // Expects a unit normal. Upward faces get 1.0, vertical ones 0.89 and downward ones 0.78, and
    // alpha is left alone.
    const float light = 0.78f + 0.22f * (0.5f + 0.5f * normal.y);
    return {glm::vec3(color_) * light, color_.a};
}

// Takes corners that are already placed and fans them out from the first, so a quad becomes (0, 1,
// 2) and (0, 2, 3). This is why polygons must be convex.
void MeshBuilder::emitFace(std::span<const glm::vec3> corners, glm::vec3 normal) {
    const glm::vec4 color = shade(normal);
    const auto first = static_cast<uint32_t>(mesh_.vertices.size());
    for (const glm::vec3& corner : corners) {
        mesh_.vertices.push_back({corner, normal, color});
    }
    for (uint32_t i = 1; i + 1 < corners.size(); ++i) {
        // Skips only the indices of a sliver. Its vertices stay, so the numbering of the remaining
        // corners is still right.
        if (glm::length(faceNormal(corners[0], corners[i], corners[i + 1])) < kMinDoubleArea) {
            continue;
        }
        mesh_.indices.insert(mesh_.indices.end(), {first, first + i, first + i + 1});
    }
}

void MeshBuilder::triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    const glm::vec3 pa = place(a);
    const glm::vec3 pb = place(b);
    const glm::vec3 pc = place(c);
    const glm::vec3 normal = faceNormal(pa, pb, pc);
    // Must come before normalize, which has no valid result for a zero vector.
    if (glm::length(normal) < kMinDoubleArea) {
        return;
    }
    const glm::vec3 corners[] = {pa, pb, pc};
    emitFace(corners, glm::normalize(normal));
}

void MeshBuilder::quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
    const glm::vec3 first = faceNormal(place(a), place(b), place(c));
    const glm::vec3 second = faceNormal(place(a), place(c), place(d));
    // The halves count as one face if their normals are within about 0.8 degrees. A quad with two
    // equal corners has an empty half and fails this test, so it falls through to the triangles,
    // where the empty half is dropped.
    const bool isPlanar = glm::length(first) >= kMinDoubleArea && glm::length(second) >= kMinDoubleArea &&
                          glm::dot(glm::normalize(first), glm::normalize(second)) > 0.9999f;
    if (isPlanar) {
        const glm::vec3 corners[] = {a, b, c, d};
        // Passes the original corners, since polygon() places them itself and would otherwise
        // apply the transform twice.
        polygon(corners);
        return;
    }
    triangle(a, b, c);
    triangle(a, c, d);
}

void MeshBuilder::polygon(std::span<const glm::vec3> corners) {
    std::vector<glm::vec3> placed;
    placed.reserve(corners.size());
    for (const glm::vec3& corner : corners) {
        placed.push_back(place(corner));
    }
    // Newell's sum stays well defined when some corners are collinear.
    glm::vec3 normal{0.0f};
    for (size_t i = 0; i < placed.size(); ++i) {
        normal += glm::cross(placed[i], placed[(i + 1) % placed.size()]);
    }
    if (glm::length(normal) < kMinDoubleArea) {
        return;
    }
    emitFace(placed, glm::normalize(normal));
}

void MeshBuilder::loft(std::span<const Ring> rings) {
    for (size_t r = 0; r + 1 < rings.size(); ++r) {
        const Ring& lower = rings[r];
        const Ring& upper = rings[r + 1];
        for (size_t i = 0; i < lower.size(); ++i) {
            const size_t next = (i + 1) % lower.size();
            // Uses the lower ring's indices for both rings, so the upper ring needs at least as
            // many points.
            quad(lower[i], lower[next], upper[next], upper[i]);
        }
    }
    if (rings.empty()) {
        return;
    }
    // The first cap faces backwards along the loft, so its ring is reversed, while the last ring
    // already has the right order.
    const Ring start(rings.front().rbegin(), rings.front().rend());
    polygon(start);
    polygon(rings.back());
}

void MeshBuilder::box(glm::vec3 min, glm::vec3 max) {
    // Both rings run in the same direction as regularRing. Each component of min must not exceed
    // that of max, or faces turn inwards.
    const Ring rings[] = {
        {{max.x, min.y, max.z}, {max.x, min.y, min.z}, {min.x, min.y, min.z}, {min.x, min.y, max.z}},
        {{max.x, max.y, max.z}, {max.x, max.y, min.z}, {min.x, max.y, min.z}, {min.x, max.y, max.z}}};
    loft(rings);
}

void MeshBuilder::pyramid(std::span<const glm::vec3> base, glm::vec3 tip) {
    std::vector<glm::vec3> ring(base.begin(), base.end());
    glm::vec3 normal{0.0f};
    glm::vec3 centre{0.0f};
    for (size_t i = 0; i < ring.size(); ++i) {
        normal += glm::cross(ring[i], ring[(i + 1) % ring.size()]);
        centre += ring[i];
    }
    centre /= static_cast<float>(ring.size());
    // The base must face away from the tip.
    if (glm::dot(normal, tip - centre) > 0.0f) {
        std::reverse(ring.begin(), ring.end());
    }
    polygon(ring);
    for (size_t i = 0; i < ring.size(); ++i) {
        // Each side walks its base edge in the opposite direction to the base polygon, which makes
        // it face outwards.
        triangle(ring[(i + 1) % ring.size()], ring[i], tip);
    }
}

void MeshBuilder::frustum(glm::vec3 base, float height, float radiusBottom, float radiusTop, int sides) {
    // A top radius of 0 gives a cone: each side loses its empty half and the collapsed top cap is
    // dropped.
    const Ring rings[] = {shifted(regularRing(0, radiusBottom, radiusBottom, sides), base),
                          shifted(regularRing(height, radiusTop, radiusTop, sides), base)};
    loft(rings);
}

void MeshBuilder::sphere(glm::vec3 centre, glm::vec3 radii, int rings, int segments) {
    auto point = [&](int ring, int segment) {
        const float polar = kTau * 0.5f * static_cast<float>(ring) / static_cast<float>(rings);
        const float around = kTau * static_cast<float>(segment) / static_cast<float>(segments);
        // Exact poles, so the fans there close without slivers.
        const float spread = ring == 0 || ring == rings ? 0.0f : std::sin(polar);
        return centre +
               radii * glm::vec3(spread * std::cos(around), -std::cos(polar), -spread * std::sin(around));
    };
    for (int ring = 0; ring < rings; ++ring) {
        for (int segment = 0; segment < segments; ++segment) {
            quad(point(ring, segment), point(ring, segment + 1), point(ring + 1, segment + 1),
                 point(ring + 1, segment));
        }
    }
}

} // namespace app::art
