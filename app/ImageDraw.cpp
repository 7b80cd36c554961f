/*
 * Fills a ShapeDraw from an interface image, looking its sprite up in the shape cache.
 */
#include "app/ImageDraw.hpp"

#include "engine/Object.hpp"

namespace app {

namespace {

glm::vec4 toVec4(const engine::Color& c) {
    return {c.r, c.g, c.b, c.a};
}

} // namespace

ShapeDraw imageDraw(ShapeCache& shapes, const engine::Object& element, const engine::Image& image,
                    const engine::Rect& rect, const glm::mat4& frame, float alpha) {
    ShapeDraw draw;
    draw.shape = shapes.find(image.sprite);
    draw.lo = rect.min;
    draw.hi = rect.max;
    draw.frame = frame;
    draw.color = toVec4(image.color);
    if (const auto* button = element.get<engine::Button>())
        draw.color *= toVec4(button->tint());
    // Alpha multiplies in after the tint: image alpha 0.8, tint alpha 0.5 and a fade of 0.5 give
    // 0.2.
    draw.color.a *= alpha;
    draw.fill = fillShape(image.fillMethod, image.fillAmount);
    return draw;
}

} // namespace app
