#pragma once

#include "app/GlyphCache.hpp"

#include <filesystem>

typedef struct _TTF_Font TTF_Font;

namespace app {

// Glyphs drawn with SDL_ttf: white, with coverage in alpha and premultiplied, so one glyph serves
// every colour and fade.
class TtfGlyphs final : public GlyphRasterizer {
public:
    // Throws std::runtime_error naming the font file that could not be opened.
    TtfGlyphs(const std::filesystem::path& regularFont, const std::filesystem::path& boldFont);
    ~TtfGlyphs() override;
    TtfGlyphs(const TtfGlyphs&) = delete;
    TtfGlyphs& operator=(const TtfGlyphs&) = delete;

    LineMetrics line(TextStyle style, int pixelSize) override;
    GlyphImage glyph(TextStyle style, int pixelSize, char32_t codepoint,
                     std::vector<std::uint8_t>& rgba) override;
    int kerning(TextStyle style, int pixelSize, char32_t left, char32_t right) override;

private:
    struct Face {
        TTF_Font* font = nullptr;
        int size = 0; // set last; setting it again empties SDL_ttf's own glyph cache
    };
    TTF_Font* sized(TextStyle style, int pixelSize);

    Face regular_;
    Face bold_;
};

} // namespace app
