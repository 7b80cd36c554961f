#pragma once

#include "app/TextCache.hpp"

#include <filesystem>

typedef struct _TTF_Font TTF_Font;

namespace app {

// Renders text with SDL_ttf into GL textures: white glyphs with coverage in alpha (premultiplied),
// so one texture serves every colour and fade. Lines break only at newlines.
class TtfRasterizer final : public TextRasterizer {
public:
    // Throws std::runtime_error naming the font file that could not be opened.
    TtfRasterizer(const std::filesystem::path& regularFont, const std::filesystem::path& boldFont);
    ~TtfRasterizer() override;
    TtfRasterizer(const TtfRasterizer&) = delete;
    TtfRasterizer& operator=(const TtfRasterizer&) = delete;

    TextTexture render(std::string_view text, int pixelSize, TextStyle style) override;
    void release(const TextTexture& texture) override;

    static constexpr int minimumPixelSize = 4;
    static constexpr int maximumPixelSize = 400;

private:
    TTF_Font* regular_ = nullptr;
    TTF_Font* bold_ = nullptr;
    std::string scratch_;
};

} // namespace app
