#include "app/TextEmitter.hpp"

#include "app/TtfRasterizer.hpp"

#include <algorithm>
#include <cmath>

namespace app {

int TextEmitter::quantisedPixelSize(float wanted) {
    const float clamped = std::clamp(wanted, static_cast<float>(TtfRasterizer::minimumPixelSize),
                                     static_cast<float>(TtfRasterizer::maximumPixelSize));
    // Steps of about 6 %: fine enough that scaling a texture by the rest never shows.
    const float step = std::max(1.0f, std::floor(clamped / 16.0f));
    return static_cast<int>(std::round(clamped / step) * step);
}

void TextEmitter::emit(SpriteBatch& batch, BatchState state, std::string_view text, TextStyle style,
                       int pixelSize, const TextPlacement& p, const glm::vec4& color) {
    if (text.empty() || color.a <= 0.0f)
        return;
    const TextTexture texture = cache_.get(text, pixelSize, style);
    if (!texture.texture)
        return;
    const glm::vec2 size = glm::vec2(texture.width, texture.height) * p.unitsPerPixel;
    glm::vec2 lo;
    switch (p.align) {
    case engine::TextAlign::Left:
        lo.x = p.lo.x;
        break;
    case engine::TextAlign::Center:
        lo.x = (p.lo.x + p.hi.x - size.x) / 2;
        break;
    case engine::TextAlign::Right:
        lo.x = p.hi.x - size.x;
        break;
    }
    lo.y = (p.lo.y + p.hi.y - size.y) / 2;
    if (p.snapToPixels)
        lo = glm::round(lo);
    const glm::vec2 hi = lo + size;
    const glm::vec3 corners[4] = {
        glm::vec3(p.frame * glm::vec4(lo.x, lo.y, 0, 1)), glm::vec3(p.frame * glm::vec4(hi.x, lo.y, 0, 1)),
        glm::vec3(p.frame * glm::vec4(hi.x, hi.y, 0, 1)), glm::vec3(p.frame * glm::vec4(lo.x, hi.y, 0, 1))};
    state.texture = texture.texture;
    state.smooth = !p.snapToPixels || std::abs(p.unitsPerPixel - 1.0f) > 1e-3f;
    batch.setState(state);
    // Texture rows run from the top of the text down.
    batch.quad(corners, packColor(color), {0, 1}, {1, 0});
}

} // namespace app
