/*
 * Rasterises single glyphs for the atlas: SDL_ttf draws a glyph into a line-high cell, the cell is
 * scanned for its ink, and just that box is copied out with its offset from the pen. Metrics,
 * kerning and drawing all fetch their font through sized(), which switches a face's size only when
 * it differs from the last one set.
 */
#include "app/TtfGlyphs.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace app {

namespace {

// The opening size must equal the 32 stored beside the font in the constructor, since sized()
// relies on it to skip a change.
TTF_Font* openFont(const std::filesystem::path& file) {
    TTF_Font* font = TTF_OpenFont(file.c_str(), 32);
    if (!font)
        throw std::runtime_error("could not open the font " + file.string() + ": " + TTF_GetError());
    return font;
}

} // namespace

TtfGlyphs::TtfGlyphs(const std::filesystem::path& regularFont, const std::filesystem::path& boldFont) {
    if (!TTF_WasInit() && TTF_Init() != 0)
        throw std::runtime_error(std::string("could not start SDL_ttf: ") + TTF_GetError());
    regular_ = {openFont(regularFont), 32};
    try {
        bold_ = {openFont(boldFont), 32};
    } catch (...) {
        // A constructor that throws gets no destructor call, so the first font is closed here.
        TTF_CloseFont(regular_.font);
        throw;
    }
}

TtfGlyphs::~TtfGlyphs() {
    TTF_CloseFont(bold_.font);
    TTF_CloseFont(regular_.font);
}

TTF_Font* TtfGlyphs::sized(TextStyle style, int pixelSize) {
    Face& face = style == TextStyle::Bold ? bold_ : regular_;
    // The size is recorded only on success, so a failed change is tried again at the next call;
    // until then the font keeps its former size.
    if (face.size != pixelSize && TTF_SetFontSize(face.font, pixelSize) == 0)
        face.size = pixelSize;
    return face.font;
}

LineMetrics TtfGlyphs::line(TextStyle style, int pixelSize) {
    TTF_Font* font = sized(style, pixelSize);
    return {TTF_FontHeight(font), TTF_FontLineSkip(font)};
}

int TtfGlyphs::kerning(TextStyle style, int pixelSize, char32_t left, char32_t right) {
    return TTF_GetFontKerningSizeGlyphs32(sized(style, pixelSize), left, right);
}

// `rgba` is written only when there is ink. Once the metrics are read, the advance is returned
// even for a blank glyph or a failed drawing, so the pen still moves.
GlyphImage TtfGlyphs::glyph(TextStyle style, int pixelSize, char32_t codepoint,
                            std::vector<std::uint8_t>& rgba) {
    TTF_Font* font = sized(style, pixelSize);
    GlyphImage image;
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    if (TTF_GlyphMetrics32(font, codepoint, &minX, &maxX, &minY, &maxY, &image.advance) != 0)
        return image;
    SDL_Surface* cell = TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255});
    if (!cell)
        return image;
    // RGBA32 fixes the byte order on every platform, which is why alpha can be read at offset 3.
    SDL_Surface* pixels = SDL_ConvertSurfaceFormat(cell, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(cell);
    if (!pixels)
        return image;
    const auto alpha = [&](int x, int y) {
        return static_cast<const std::uint8_t*>(
            pixels->pixels)[static_cast<std::ptrdiff_t>(y) * pixels->pitch + 4 * x + 3];
    };
    // The cell is a whole line's height with the pen at its left (moved right by any ink that
    // reaches left of the pen); only the ink goes on the page.
    int x0 = pixels->w, x1 = 0, y0 = pixels->h, y1 = 0;
    // The box starts inside out and its ends are exclusive: ink in columns 2 to 5 gives x0 = 2, x1
    // = 6, width 4. A clear cell leaves x0 at the width and x1 at 0, failing the test below.
    for (int y = 0; y < pixels->h; ++y)
        for (int x = 0; x < pixels->w; ++x)
            if (alpha(x, y)) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x + 1);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y + 1);
            }
    if (x0 < x1) {
        image.size = {x1 - x0, y1 - y0};
        // Undoes the cell's shift: with minX -2 the ink starts at column 0 and the bearing is -2;
        // with minX 3 nothing was shifted and column 3 stays 3.
        image.bearing = {x0 - std::max(0, -minX), y0};
        rgba.resize(static_cast<std::size_t>(image.size.x * image.size.y * 4));
        for (int row = 0; row < image.size.y; ++row)
            for (int x = 0; x < image.size.x; ++x) {
                std::uint8_t* out = &rgba[static_cast<std::size_t>((row * image.size.x + x) * 4)];
                out[0] = out[1] = out[2] = out[3] = alpha(x0 + x, y1 - 1 - row);
            }
    }
    SDL_FreeSurface(pixels);
    return image;
}

} // namespace app
