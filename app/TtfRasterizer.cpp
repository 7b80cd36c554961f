/*
 * Renders a whole text, line breaks included, into a GL texture of its own: SDL_ttf draws it in
 * white, the pixels are premultiplied in place and then uploaded. Rendering and releasing both
 * need the GL context current. The caller owns the returned texture and gives it back through
 * release().
 */
#include "app/TtfRasterizer.hpp"

#include <SDL.h>
#include <SDL_ttf.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace app {

namespace {

// The 32 is only a starting size, as render() sets its own before drawing.
TTF_Font* openFont(const std::filesystem::path& file) {
    TTF_Font* font = TTF_OpenFont(file.c_str(), 32);
    if (!font)
        throw std::runtime_error("could not open the font " + file.string() + ": " + TTF_GetError());
    return font;
}

} // namespace

TtfRasterizer::TtfRasterizer(const std::filesystem::path& regularFont,
                             const std::filesystem::path& boldFont) {
    if (!TTF_WasInit() && TTF_Init() != 0)
        throw std::runtime_error(std::string("could not start SDL_ttf: ") + TTF_GetError());
    regular_ = openFont(regularFont);
    try {
        bold_ = openFont(boldFont);
    } catch (...) {
        TTF_CloseFont(regular_);
        throw;
    }
}

TtfRasterizer::~TtfRasterizer() {
    TTF_CloseFont(bold_);
    TTF_CloseFont(regular_);
}

TextTexture TtfRasterizer::render(std::string_view text, int pixelSize, TextStyle style) {
    // An empty text or a failed drawing yields texture name 0 with no size, which release()
    // ignores.
    if (text.empty())
        return {};
    TTF_Font* font = style == TextStyle::Bold ? bold_ : regular_;
    TTF_SetFontSize(font, std::clamp(pixelSize, minimumPixelSize, maximumPixelSize));
    // A string_view need not end in a null, which SDL_ttf requires; the member string keeps its
    // capacity between calls.
    scratch_.assign(text);
    // A wrap width of 0 breaks lines only at newlines.
    SDL_Surface* glyphs =
        TTF_RenderUTF8_Blended_Wrapped(font, scratch_.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    if (!glyphs)
        return {};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(glyphs);
    if (!rgba)
        return {};
    // White glyphs premultiplied: each colour channel is the coverage itself.
    for (int y = 0; y < rgba->h; ++y) {
        // Rows lie `pitch` bytes apart, which may exceed four times the width.
        auto* row = static_cast<std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            std::uint8_t* pixel = row + 4 * x;
            pixel[0] = pixel[1] = pixel[2] = pixel[3];
        }
    }
    TextTexture result;
    result.width = rgba->w;
    result.height = rgba->h;
    glGenTextures(1, &result.texture);
    glActiveTexture(GL_TEXTURE0);
    // Unit 0 is left active with this texture bound, so a record of GL state kept elsewhere no
    // longer holds.
    glBindTexture(GL_TEXTURE_2D, result.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Counted in pixels, not bytes: a pitch of 416 gives 104, even if the picture is 101 wide. It
    // is context state, so it goes back to 0 below, or later uploads would use this stride.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    // The top row goes first, so v = 0 is the top of the text.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // GL's default minifying filter expects mipmaps; with level 0 alone the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    SDL_FreeSurface(rgba);
    return result;
}

void TtfRasterizer::release(const TextTexture& texture) {
    if (texture.texture)
        glDeleteTextures(1, &texture.texture);
}

} // namespace app
