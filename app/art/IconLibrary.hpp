#pragma once

#include <span>
#include <string_view>

#include "app/art/Shape.hpp"

namespace app::art {

// The game's 2D art, generated in code and built together on the first call. Returns nullptr for
// a name that is not in shapeNames().
const Shape* findShape(std::string_view name);
std::span<const std::string_view> shapeNames();

} // namespace app::art
