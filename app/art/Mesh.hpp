#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace app::art {

// One corner of a flat-shaded triangle. The colour is a tint that the renderer multiplies by the
// material colour: white lets the material show, darker shades give the low-poly faceting, and
// meshes that carry their own palette (props, kerbs) are drawn with a white material.
struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec4 color;
};

// Triangles, counter-clockwise when seen from the side the normal points to.
struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
};

} // namespace app::art
