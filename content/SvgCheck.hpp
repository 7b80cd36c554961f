#pragma once

#include <string>
#include <string_view>

namespace content {

// Why an SVG picture cannot be drawn as the game draws it, or empty when it can: it must be one
// well-formed <svg> element with a viewBox of positive size that holds something to draw. Filters,
// text and images are not drawn, so a picture made only of them counts as empty.
std::string svgFault(std::string_view text);

} // namespace content
