#pragma once

#include <string>

#include <glm/glm.hpp>

#include "app/art/Shape.hpp"

namespace app::art {

struct SvgOptions {
    int size = 512;       // width and height of the picture in pixels
    glm::vec4 tint{1.0f}; // the sprite colour the shape is shown in
};

// The shape as a standalone SVG picture. Each triangle is filled with the mean of its corner
// colours; runs of triangles of one colour share a path so no seams show between them.
std::string toSvg(const Shape& shape, const SvgOptions& options = {});

} // namespace app::art
