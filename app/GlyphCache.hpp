#pragma once

#include "app/AtlasPages.hpp"
#include "app/FramesRunning.hpp"

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace app {

enum class TextStyle : std::uint8_t { Regular, Bold };

// One glyph as the rasteriser drew it, in texels of its pixel size.
struct GlyphImage {
    glm::ivec2 size{0};    // of its ink; none for a blank such as a space
    glm::ivec2 bearing{0}; // the ink's top left, from the pen at the top of the line (x right, y down)
    int advance = 0;
};

struct LineMetrics {
    int height = 0; // of one line
    int skip = 0;   // from one line's top to the next's
};

// Draws glyphs and answers the font's questions (SDL_ttf in the game, a fake in tests).
class GlyphRasterizer {
public:
    virtual ~GlyphRasterizer() = default;
    virtual LineMetrics line(TextStyle style, int pixelSize) = 0;
    // White coverage, premultiplied, bottom row first, into `rgba` (size.x * size.y texels).
    virtual GlyphImage glyph(TextStyle style, int pixelSize, char32_t codepoint,
                             std::vector<std::uint8_t>& rgba) = 0;
    virtual int kerning(TextStyle style, int pixelSize, char32_t left, char32_t right) = 0;
};

struct Glyph {
    GlyphImage image;
    AtlasPages::Slot slot; // on no page when the glyph is blank
};

// A text set in lines at one pixel size: each glyph's pen, the whole block's size. Lines break
// only at newlines and sit at the block's left, as the text was always set.
struct TextLayout {
    struct Placed {
        char32_t codepoint;
        glm::ivec2 pen; // x from the block's left, y the line's top from the block's top
    };
    std::vector<Placed> glyphs;
    glm::ivec2 size{0};
    std::uint64_t lastUsed = 0;
};

// Glyphs keyed by style, pixel size and codepoint, rasterised once onto the atlas pages that the
// shapes use, and texts laid out once from their advances and kerning, so a label costs a quad
// per glyph in the shared batch. Colour and opacity are applied when drawing. A page emptied to
// make room loses its glyphs; they are drawn again when next needed.
//
// A text asked for at one size a few frames running gets glyphs of exactly that size; one whose
// size keeps changing (a label popping in) is drawn scaled from a nearby size it already has, so
// an animation does not rasterise a glyph set for every size it passes. At most `rastersPerFrame`
// glyphs are drawn in one frame, so a screen full of new text never stalls one; a text that
// cannot have all its glyphs in this frame waits for the next rather than showing in part.
class GlyphCache {
public:
    GlyphCache(GlyphRasterizer& rasterizer, AtlasPages& pages, std::size_t layoutBudget = 1024);

    // Call once per drawn frame, before the first prepare().
    void beginFrame();

    struct Ready {
        const TextLayout* layout;
        std::span<const Glyph* const> glyphs; // one for each of the layout's, on a page now
        int pixelSize;                        // the layout's, which may be near the asked one
    };
    // Valid until the next call.
    std::optional<Ready> prepare(std::string_view text, TextStyle style, int pixelSize);

    static constexpr int rastersPerFrame = 64;
    // Asked for at one size this many frames running, a text counts as at rest.
    static constexpr int restFrames = 3;
    // How far a text on the move may be scaled from the size it was laid out at.
    static constexpr float maximumDownscale = 2.0f;
    static constexpr float maximumUpscale = 1.5f;

    std::size_t glyphCount() const { return glyphs_.size(); }
    std::size_t layoutCount() const { return layouts_.size(); }
    std::size_t rendered() const { return rendered_; }

private:
    struct Key {
        std::string text;
        int pixelSize;
        TextStyle style;
    };
    struct KeyView {
        std::string_view text;
        int pixelSize;
        TextStyle style;
    };
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(const KeyView& key) const;
        std::size_t operator()(const Key& key) const {
            return (*this)(KeyView{key.text, key.pixelSize, key.style});
        }
    };
    struct Equal {
        using is_transparent = void;
        static KeyView view(const Key& key) { return {key.text, key.pixelSize, key.style}; }
        static KeyView view(const KeyView& key) { return key; }
        template <class A, class B> bool operator()(const A& a, const B& b) const {
            const KeyView x = view(a);
            const KeyView y = view(b);
            return x.pixelSize == y.pixelSize && x.style == y.style && x.text == y.text;
        }
    };

    const Glyph* glyph(TextStyle style, int pixelSize, char32_t codepoint);
    TextLayout* layOut(const KeyView& key);
    std::pair<const Key, TextLayout>* nearLayout(const KeyView& key);
    bool settled(const KeyView& key);
    void evictLayouts();

    GlyphRasterizer& rasterizer_;
    AtlasPages& pages_;
    std::size_t layoutBudget_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    std::unordered_map<Key, TextLayout, Hash, Equal> layouts_;
    FramesRunning<std::size_t> wanted_; // by the hash of text, style and size
    std::vector<const Glyph*> ready_;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t frame_ = 0;
    std::size_t pagesEmptied_ = 0;
    int rastersThisFrame_ = 0;
    std::size_t rendered_ = 0;
};

} // namespace app
