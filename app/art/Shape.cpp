/*
 * Keeps a picture as SVG text and turns it into pixels on demand. shapeFromSvg finds once where
 * attributes can be added to the root tag, and rasterise inserts the wanted size there, lets
 * SDL_image draw it, and copies the result flipped and premultiplied.
 */
#include "app/art/Shape.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

namespace app::art {

Shape shapeFromSvg(std::string svg) {
    Shape shape;
    const std::size_t root = svg.find("<svg");
    const std::size_t end = root == std::string::npos ? std::string::npos : svg.find('>', root);
    // 0 marks a text without a complete root tag, which rasterise refuses. In a self-closing root
    // the slash is excluded: "<svg/>" gives 4, so attributes land before it.
    shape.rootEnd = end == std::string::npos ? 0 : (end > 0 && svg[end - 1] == '/' ? end - 1 : end);
    shape.svg = std::move(svg);
    return shape;
}

const Shape& placeholderShape() {
    static const Shape placeholder = shapeFromSvg(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 16 16\">"
        "<path fill=\"#ff00ff\" d=\"M0 0H16V16H0Z\"/>"
        "<path fill=\"#200020\" d=\"M2 3L3 2L8 7L13 2L14 3L9 8L14 13L13 14L8 9L3 14L2 13L7 8Z\"/></svg>");
    return placeholder;
}

bool Shape::rasterise(glm::ivec2 size, std::vector<std::uint8_t>& rgba) const {
    rgba.assign(static_cast<std::size_t>(size.x * size.y * 4), 0);
    if (rootEnd == 0 || size.x <= 0 || size.y <= 0)
        return false;
    // Attributes given last win, so these override whatever size the file was drawn at and let
    // the picture stretch to the rectangle.
    std::string sized = svg;
    sized.insert(rootEnd, " width=\"" + std::to_string(size.x) + "\" height=\"" + std::to_string(size.y) +
                              "\" preserveAspectRatio=\"none\"");
    // SDL reads this memory in place, so `sized` must outlive `source`.
    SDL_RWops* source = SDL_RWFromConstMem(sized.data(), static_cast<int>(sized.size()));
    SDL_Surface* drawn = source ? IMG_LoadSizedSVG_RW(source, size.x, size.y) : nullptr;
    if (source)
        SDL_RWclose(source);
    if (!drawn)
        return false;
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(drawn);
    if (!surface)
        return false;
    // Taking the smaller size keeps both buffers in bounds; uncovered pixels stay transparent from
    // the fill above.
    const int width = std::min(surface->w, size.x);
    const int height = std::min(surface->h, size.y);
    SDL_LockSurface(surface);
    for (int row = 0; row < height; ++row) {
        const auto* from = static_cast<const std::uint8_t*>(surface->pixels) + row * surface->pitch;
        // Row 0 of the surface is the top, so it goes to the last row of the output.
        std::uint8_t* to = rgba.data() + static_cast<std::size_t>((size.y - 1 - row) * size.x * 4);
        for (int x = 0; x < width; ++x, from += 4, to += 4) {
            // Adding 127 rounds to nearest: 200 at alpha 128 becomes 100.
            const unsigned alpha = from[3];
            for (int channel = 0; channel < 3; ++channel)
                to[channel] = static_cast<std::uint8_t>((from[channel] * alpha + 127) / 255);
            to[3] = static_cast<std::uint8_t>(alpha);
        }
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return true;
}

} // namespace app::art
