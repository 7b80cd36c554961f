#pragma once

#include "app/FillClip.hpp"
#include "app/ShapeCache.hpp"
#include "app/SpriteBatch.hpp"
#include "app/TextCache.hpp"
#include "engine/Ui.hpp"

#include <glm/glm.hpp>

#include <string_view>
#include <vector>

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

    // With a mask, only the part of the text inside it is drawn (all of it when the text leaves
    // the mask's plane).
    void emit(SpriteBatch& batch, BatchState state, std::string_view text, TextStyle style, int pixelSize,
              const TextPlacement& placement, const glm::vec4& color, const MaskClip* mask = nullptr);

    // Quantises a wanted size so that text that grows or shrinks smoothly is rendered only at a
    // few sizes; the quad is scaled to make up the difference.
    static int quantisedPixelSize(float wanted);

private:
    // Cuts the quad to the mask; false when it does not lie in the mask's plane.
    bool emitCut(SpriteBatch& batch, const glm::vec3 corners[4], std::uint32_t color, const MaskClip& mask);

    TextCache& cache_;
    std::vector<FillVertex> clipped_;
};

} // namespace app
