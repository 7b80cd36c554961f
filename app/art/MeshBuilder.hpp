#pragma once

#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "app/art/Mesh.hpp"

namespace app::art {

// Closed loop of points, counter-clockwise when seen from the end of the loft it belongs to
// (for a loft that rises along +Y: seen from above).
using Ring = std::vector<glm::vec3>;

// Regular polygon (stretched to an ellipse's proportions) in the plane y = height, first corner on +X.
Ring regularRing(float height, float radiusX, float radiusZ, int sides);
// Rectangle with its corners cut at 45 degrees, in the plane y = height.
Ring chamferedRing(float height, float halfX, float halfZ, float chamfer);
// The same ring moved by `offset`.
Ring shifted(Ring ring, glm::vec3 offset);

// Assembles flat-shaded meshes from primitives placed through a current transform. Every face gets
// corners of its own so its normal stays sharp, and a baked top light (upward faces brightest,
// downward ones darkest) keeps the facets readable whatever lighting the renderer applies.
class MeshBuilder {
public:
    void setColor(glm::vec3 color) { color_ = glm::vec4(color, 1.0f); }
    // Applies to every point added afterwards; it must not mirror, or faces would turn inside out.
    void setTransform(const glm::mat4& transform) { transform_ = transform; }
    void setTopLight(bool enabled) { hasTopLight_ = enabled; }

    // Corners counter-clockwise seen from the front. Degenerate faces are dropped.
    void triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c);
    void quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d);
    // Convex planar polygon, counter-clockwise seen from the front.
    void polygon(std::span<const glm::vec3> corners);
    // Bands between consecutive rings of equal size, with flat caps on the first and last ring.
    void loft(std::span<const Ring> rings);
    void box(glm::vec3 min, glm::vec3 max);
    // Convex planar base (either winding) joined to a tip off its plane.
    void pyramid(std::span<const glm::vec3> base, glm::vec3 tip);
    // Regular prism or frustum rising along +Y from `base`.
    void frustum(glm::vec3 base, float height, float radiusBottom, float radiusTop, int sides);
    // Low-poly ellipsoid: `rings` bands from the bottom pole to the top one.
    void sphere(glm::vec3 centre, glm::vec3 radii, int rings, int segments);

    Mesh build() && { return std::move(mesh_); }

private:
    glm::vec3 place(glm::vec3 point) const;
    glm::vec4 shade(glm::vec3 normal) const;
    void emitFace(std::span<const glm::vec3> corners, glm::vec3 normal);

    Mesh mesh_;
    glm::vec4 color_{1.0f};
    glm::mat4 transform_{1.0f};
    bool hasTopLight_ = true;
};

} // namespace app::art
