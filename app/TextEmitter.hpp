#pragma once

#include "app/FillClip.hpp"
#include "app/GlyphCache.hpp"
#include "app/ShapeCache.hpp"
#include "app/SpriteBatch.hpp"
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
    float unitsPerPixel = 1; // frame units covered by one pixel of the asked pixel size
    engine::TextAlign align = engine::TextAlign::Center;
    bool snapToPixels = false; // screen text drawn 1:1 stays crisp on whole pixels
};

// Draws text as a quad per glyph from the atlas pages; switches the batch to each glyph's page,
// keeping the rest of the given state, so labels and shapes on one page share a draw.
class TextEmitter {
public:
    explicit TextEmitter(GlyphCache& cache) : cache_(cache) {}

    // With a mask, only the part of the text inside it is drawn (all of it when the text leaves
    // the mask's plane).
    void emit(SpriteBatch& batch, BatchState state, std::string_view text, TextStyle style, int pixelSize,
              const TextPlacement& placement, const glm::vec4& color, const MaskClip* mask = nullptr);

    // Quantises a wanted size so that text that grows or shrinks smoothly is rendered only at a
    // few sizes; the quads are scaled to make up the difference.
    static int quantisedPixelSize(float wanted);

    // Glyphs are drawn at these sizes at most and least; text beyond them is scaled.
    static constexpr int smallestGlyphSize = 4;
    static constexpr int largestGlyphSize = 200;

private:
    // Cuts the quad to the mask; false when it does not lie in the mask's plane.
    bool emitCut(SpriteBatch& batch, const glm::vec3 corners[4], std::uint32_t color, const MaskClip& mask,
                 glm::vec2 uvMin, glm::vec2 uvMax);

    GlyphCache& cache_;
    std::vector<FillVertex> clipped_;
};

} // namespace app
