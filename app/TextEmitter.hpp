#pragma once

#include "app/SpriteBatch.hpp"
#include "app/TextCache.hpp"
#include "engine/Ui.hpp"

#include <glm/glm.hpp>

#include <string_view>

namespace app {

// A text label placed in a rectangle of some 2D frame (screen pixels, or the plane of an object).
struct TextPlacement {
    glm::vec2 lo;
    glm::vec2 hi;
    glm::mat4 frame{1};
    float unitsPerPixel = 1; // frame units covered by one texel of the rendered text
    engine::TextAlign align = engine::TextAlign::Center;
    bool snapToPixels = false; // screen text drawn 1:1 stays crisp on whole pixels
};

// Draws cached text textures as quads; switches the batch to the text's texture, keeping the rest
// of the given state.
class TextEmitter {
public:
    explicit TextEmitter(TextCache& cache) : cache_(cache) {}

    void emit(SpriteBatch& batch, BatchState state, std::string_view text, TextStyle style, int pixelSize,
              const TextPlacement& placement, const glm::vec4& color);

    // Quantises a wanted size so that text that grows or shrinks smoothly is rendered only at a
    // few sizes; the quad is scaled to make up the difference.
    static int quantisedPixelSize(float wanted);

private:
    TextCache& cache_;
};

} // namespace app
