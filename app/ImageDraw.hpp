#pragma once

#include "app/ShapeCache.hpp"
#include "engine/Ui.hpp"

namespace app {

// An interface image as a picture to draw over `rect` of `frame`: its shape, its colour tinted by
// a button's state on the same element and faded by `alpha`, its fill. The caller adds how the
// picture meets the screen (pixels per unit, alignment, state).
ShapeDraw imageDraw(ShapeCache& shapes, const engine::Object& element, const engine::Image& image,
                    const engine::Rect& rect, const glm::mat4& frame, float alpha);

} // namespace app
