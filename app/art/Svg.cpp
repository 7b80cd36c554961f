/*
 * Turns a Shape's triangle list into SVG text. toSvg takes the indices three at a time, has fillOf
 * reduce each triangle to one flat colour, and gathers path data until that colour changes, when
 * closePath writes the finished element. Output follows index order because later SVG paths cover
 * earlier ones, so two runs of one colour with another between them stay separate paths.
 */
#include "app/art/Svg.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace app::art {
namespace {

// Channels are held as bytes, 0 to 255, so colours that differ by less than the picture can show
// compare equal and share a path.
struct Fill {
    int red;
    int green;
    int blue;
    int alpha;
    friend bool operator==(const Fill&, const Fill&) = default;
};

int toByte(float channel) {
    return static_cast<int>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

Fill fillOf(const Shape& shape, size_t firstIndex, glm::vec4 tint) {
    glm::vec4 mean{0.0f};
    for (size_t corner = 0; corner < 3; ++corner) {
        mean += shape.colors[shape.indices[firstIndex + corner]];
    }
    mean = mean / 3.0f * tint;
    return {toByte(mean.r), toByte(mean.g), toByte(mean.b), toByte(mean.a)};
}

// The result must stay below 96 characters: snprintf returns the length it wanted to write, and
// that length is what gets copied from the buffer. A negative return, meaning an encoding error,
// gives an empty string.
std::string format(const char* pattern, auto... values) {
    char buffer[96];
    const int length = std::snprintf(buffer, sizeof buffer, pattern, values...);
    return std::string(buffer, static_cast<size_t>(std::max(length, 0)));
}

void closePath(std::string& svg, const Fill& fill, const std::string& data) {
    svg += format("<path fill=\"#%02x%02x%02x\"", fill.red, fill.green, fill.blue);
    if (fill.alpha < 255) {
        svg += format(" fill-opacity=\"%.3f\"", static_cast<double>(fill.alpha) / 255.0);
    }
    svg += " d=\"" + data + "\"/>\n";
}

} // namespace

std::string toSvg(const Shape& shape, const SvgOptions& options) {
    const double size = options.size;
    std::string svg = format("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" ",
                             options.size, options.size);
    // Some renderers outline paths unless told not to, which would draw every triangle edge.
    svg += format("viewBox=\"0 0 %d %d\" stroke=\"none\">\n", options.size, options.size);
    std::string data;
    Fill current{};
    for (size_t first = 0; first + 2 < shape.indices.size(); first += 3) {
        const Fill fill = fillOf(shape, first, options.tint);
        // A fully transparent triangle is skipped before the comparison, so it does not split the
        // run around it.
        if (fill.alpha == 0) {
            continue;
        }
        // The run has to be written out before current is replaced, since closePath needs the old
        // colour.
        if (!data.empty() && !(fill == current)) {
            closePath(svg, current, data);
            data.clear();
        }
        current = fill;
        for (size_t corner = 0; corner < 3; ++corner) {
            // Coordinates from -0.5 to 0.5 span the picture: at size 512, the point (0.25, 0.25)
            // lands at (384, 128).
            const glm::vec2 point = shape.positions[shape.indices[first + corner]];
            // Shapes have +Y up, pictures have it down.
            data += format(corner == 0 ? "M%.2f %.2f" : "L%.2f %.2f", (point.x + 0.5) * size,
                           (0.5 - point.y) * size);
        }
        data += "Z";
    }
    // The loop writes a run only when another colour follows, so the last one is still pending
    // here.
    if (!data.empty()) {
        closePath(svg, current, data);
    }
    svg += "</svg>\n";
    return svg;
}

} // namespace app::art
