#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace app::art {

// Flat 2D art inside the unit square (-0.5..0.5, +Y up), drawn triangle by triangle in index order
// so later parts paint over earlier ones. Colours are per vertex and multiply the sprite's colour:
// white lets it show, greys shade it, and alpha fades it (glows).
struct Shape {
    std::vector<glm::vec2> positions;
    std::vector<uint32_t> indices;
    std::vector<glm::vec4> colors;
    // The same drawing as flat-coloured outlines in paint order, for writing it out as a picture file.
    struct Path {
        std::vector<std::vector<glm::vec2>> loops;
        glm::vec4 color;
        bool evenOdd = false;
        bool soft = false; // one loop of a soft band; its alpha is the band's own at that depth
    };
    std::vector<Path> paths;
};

} // namespace app::art
