#pragma once

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace app::art {

// A 2D picture of the art, kept as the text of its SVG file and rasterised at the size it is shown
// at. It stretches to fill any rectangle (its aspect is not kept), so a panel drawn square in its
// file serves a wide box as well as a tall one. Colours multiply the sprite's colour when drawn:
// white lets it show, greys shade it, and opacity fades it.
struct Shape {
    std::string svg;
    std::size_t rootEnd = 0; // where the attributes of the root element end

    // Pixels of the picture at `size`, bottom row first, with premultiplied alpha (as the atlas
    // keeps them). Returns false when the rasteriser refuses the picture.
    bool rasterise(glm::ivec2 size, std::vector<std::uint8_t>& rgba) const;
};

// The picture of an SVG text; the text must pass content::svgFault.
Shape shapeFromSvg(std::string svg);

// Stands in for a picture whose file is missing or broken: magenta crossed out, so the fault shows.
const Shape& placeholderShape();

} // namespace app::art
