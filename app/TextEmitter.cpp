/*
 * Turns a laid-out text into quads: the glyph cache supplies layout and atlas slots, the text is
 * aligned in its rectangle, and each glyph with ink goes to the batch whole or cut to a mask.
 * Layout positions are in glyph pixels with y running down; one scale factor and a flip bring them
 * into the placement's frame, whose matrix then gives the batch's positions.
 */
#include "app/TextEmitter.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <span>

namespace app {

// Wanted 20 has step 1 and stays 20; wanted 100 has step 6 and becomes 17 * 6 = 102. Rounding can
// pass the upper limit (200 gives 204), which emit() clamps again and makes up for in its scale.
int TextEmitter::quantisedPixelSize(float wanted) {
    const float clamped =
        std::clamp(wanted, static_cast<float>(smallestGlyphSize), static_cast<float>(largestGlyphSize));
    // Steps of about 6 %: fine enough that scaling a texture by the rest never shows.
    const float step = std::max(1.0f, std::floor(clamped / 16.0f));
    return static_cast<int>(std::round(clamped / step) * step);
}

namespace {

// How far off the mask's plane text may lie and still count as in it (world units).
constexpr float planeTolerance = 1e-3f;

} // namespace

// Works in the mask's own 2D space: corners go through toMask, the two triangles are clipped
// there, and fromMask brings the pieces back. After false nothing has been added to the batch, so
// the caller can still draw the whole quad.
bool TextEmitter::emitCut(SpriteBatch& batch, const glm::vec3 corners[4], std::uint32_t color,
                          const MaskClip& mask, glm::vec2 uvMin, glm::vec2 uvMax) {
    const glm::vec2 uvs[4] = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
    std::array<FillVertex, 4> local;
    for (std::size_t i = 0; i < 4; ++i) {
        const glm::vec4 at = mask.toMask * glm::vec4(corners[i], 1);
        if (std::abs(at.z) > planeTolerance)
            return false;
        // The white is only a filler: the vertices written below take `color`.
        local[i] = {glm::vec2(at), glm::vec4(1), uvs[i]};
    }
    clipped_.clear();
    clipTriangle({local[0], local[1], local[2]}, mask.region, clipped_);
    clipTriangle({local[0], local[2], local[3]}, mask.region, clipped_);
    // Wholly outside the mask counts as handled; false here would make the caller draw the glyph
    // uncut.
    if (clipped_.empty())
        return true;
    // The clipped pieces are separate triangles sharing no vertices, so there is one index per
    // vertex, in sequence.
    SpriteBatch::Span span = batch.allocate(clipped_.size(), clipped_.size());
    for (std::size_t i = 0; i < clipped_.size(); ++i) {
        span.vertices[i] = {glm::vec3(mask.fromMask * glm::vec4(clipped_[i].position, 0, 1)), color,
                            clipped_[i].uv};
        span.indices[i] = span.base + static_cast<std::uint32_t>(i);
    }
    return true;
}

void TextEmitter::emit(SpriteBatch& batch, BatchState state, std::string_view text, TextStyle style,
                       int pixelSize, const TextPlacement& p, const glm::vec4& color, const MaskClip* mask) {
    if (text.empty() || color.a <= 0.0f)
        return;
    const int glyphSize = std::clamp(pixelSize, smallestGlyphSize, largestGlyphSize);
    const std::optional<GlyphCache::Ready> ready = cache_.prepare(text, style, glyphSize);
    if (!ready)
        return;
    // Scales from the size the glyphs came at to the size asked for: at one unit per pixel, 240
    // asked and 200 delivered gives 1.2.
    const float texel =
        p.unitsPerPixel * static_cast<float>(pixelSize) / static_cast<float>(ready->pixelSize);
    const glm::vec2 size = glm::vec2(ready->layout->size) * texel;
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
    const float top = lo.y + size.y;
    // Filtering is off only when snapped text is also unscaled, where each texel falls on one
    // pixel.
    state.smooth = !p.snapToPixels || std::abs(texel - 1.0f) > 1e-3f;
    const std::uint32_t packed = packColor(color);
    const std::span<const TextLayout::Placed> placed = ready->layout->glyphs;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const Glyph& glyph = *ready->glyphs[i];
        // A glyph without ink, such as a space, needs no quad; the pens of those after it are
        // already in the layout.
        if (glyph.image.size.x == 0)
            continue;
        const glm::vec2 at = glm::vec2(placed[i].pen + glyph.image.bearing) * texel;
        const glm::vec2 ink = glm::vec2(glyph.image.size) * texel;
        // Flips y: with top 50, a glyph 3 below it and 10 high spans 37 to 47.
        const glm::vec2 glo{lo.x + at.x, top - at.y - ink.y};
        const glm::vec2 ghi = glo + ink;
        const glm::vec3 corners[4] = {glm::vec3(p.frame * glm::vec4(glo.x, glo.y, 0, 1)),
                                      glm::vec3(p.frame * glm::vec4(ghi.x, glo.y, 0, 1)),
                                      glm::vec3(p.frame * glm::vec4(ghi.x, ghi.y, 0, 1)),
                                      glm::vec3(p.frame * glm::vec4(glo.x, ghi.y, 0, 1))};
        // Set for each glyph, as neighbours may lie on different pages, and before either way of
        // drawing below.
        state.texture = glyph.slot.texture;
        batch.setState(state);
        if (mask && emitCut(batch, corners, packed, *mask, glyph.slot.uvMin, glyph.slot.uvMax))
            continue;
        batch.quad(corners, packed, glyph.slot.uvMin, glyph.slot.uvMax);
    }
}

} // namespace app
