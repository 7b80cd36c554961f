/*
 * Reads the frame back from GL, flips and opaques it in memory, then has SDL_image encode it;
 * failures are reported through `problem`, which success leaves untouched.
 */
#include "app/Screenshot.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <epoxy/gl.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace app {

bool writeScreenshot(const std::filesystem::path& file, glm::ivec2 size, std::string& problem) {
    if (size.x <= 0 || size.y <= 0) {
        problem = "the window has no area to capture";
        return false;
    }
    const auto width = static_cast<std::size_t>(size.x);
    const auto height = static_cast<std::size_t>(size.y);
    std::vector<std::uint8_t> pixels(width * height * 4);
    glReadBuffer(GL_BACK);
    // Rows of four-byte pixels are already multiples of 4, so no padding is added and the buffer
    // size fits.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom up, image rows top down; the alpha is whatever blending left and a PNG
    // should show the picture opaque.
    std::vector<std::uint8_t> image(pixels.size());
    // With height 3, image row 0 comes from GL row 2.
    for (std::size_t row = 0; row < height; ++row)
        std::memcpy(&image[row * width * 4], &pixels[(height - 1 - row) * width * 4], width * 4);
    for (std::size_t i = 3; i < image.size(); i += 4)
        image[i] = 255;
    // The surface borrows `image`'s memory instead of copying it, so the vector must outlive it.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image.data(), size.x, size.y, 32, size.x * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        problem = std::string("could not wrap the screenshot: ") + SDL_GetError();
        return false;
    }
    const bool ok = IMG_SavePNG(surface, file.c_str()) == 0;
    if (!ok)
        problem = "could not write " + file.string() + ": " + IMG_GetError();
    SDL_FreeSurface(surface);
    return ok;
}

} // namespace app
