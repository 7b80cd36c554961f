/*
 * Packs small RGBA pictures into a few square textures and hands back slots with texture
 * coordinates. add pads a picture and asks placeFor for room, which tries the open pages in order,
 * then opens a new one, then empties the page used longest ago. Emptying raises the page's
 * generation, which is how holds and use tell a stale slot from a live one. beginFrame has to run
 * between frames: a page can be emptied only when its lastUsed lies behind frame_.
 */
#include "app/AtlasPages.hpp"

#include <epoxy/gl.h>

#include <algorithm>

namespace app {

namespace {

// Clear texels on each side of a picture, so one of 10x6 takes 12x8 on its page.
constexpr int padding = 1;

} // namespace

std::uint32_t GlPageTextures::create(int side) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The null pointer only reserves storage; the texels stay undefined until an upload covers
    // them.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

void GlPageTextures::upload(std::uint32_t texture, glm::ivec2 corner, glm::ivec2 size,
                            std::span<const std::uint8_t> rgba) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, corner.x, corner.y, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE,
                    rgba.data());
    // Back to GL's default, because this setting belongs to the context and would outlast the
    // call.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

void GlPageTextures::destroy(std::uint32_t texture) {
    const GLuint name = texture;
    glDeleteTextures(1, &name);
}

AtlasPages::AtlasPages(PageTextures& textures, int firstPageSide, int pageSide, int pageCount)
    : textures_(textures), firstSide_(firstPageSide), side_(pageSide),
      most_(static_cast<std::size_t>(pageCount)) {
    // placeFor opens no page beyond this number, so pages_ does not reallocate.
    pages_.reserve(most_);
}

AtlasPages::~AtlasPages() {
    for (const Page& page : pages_)
        textures_.destroy(page.texture);
}

std::optional<AtlasPages::Place> AtlasPages::placeFor(glm::ivec2 size) {
    const auto fits = [size](int side) { return size.x <= side && size.y <= side; };
    for (std::size_t i = 0; i < pages_.size(); ++i)
        if (auto corner = pages_[i].packer.insert(size))
            return Place{static_cast<int>(i), *corner};
    // Sizes differ by page, so a block too large for a new small page opens none, but may still
    // get the larger first page by emptying it below.
    if (const int side = pages_.empty() ? firstSide_ : side_; pages_.size() < most_ && fits(side)) {
        pages_.push_back({textures_.create(side), side, ShelfPacker({side, side}), frame_, 0});
        if (auto corner = pages_.back().packer.insert(size))
            return Place{static_cast<int>(pages_.size() - 1), *corner};
        return std::nullopt;
    }
    // Only a page that could hold the block is worth emptying for it.
    auto oldest = pages_.end();
    for (auto it = pages_.begin(); it != pages_.end(); ++it)
        if (it->lastUsed < frame_ && fits(it->side) &&
            (oldest == pages_.end() || it->lastUsed < oldest->lastUsed))
            oldest = it;
    if (oldest == pages_.end())
        return std::nullopt;
    oldest->packer.clear();
    // Slots handed out for the old contents now fail in holds.
    ++oldest->generation;
    ++emptied_;
    if (auto corner = oldest->packer.insert(size))
        return Place{static_cast<int>(oldest - pages_.begin()), *corner};
    return std::nullopt;
}

std::optional<AtlasPages::Slot> AtlasPages::add(glm::ivec2 size, std::span<const std::uint8_t> rgba) {
    const glm::ivec2 padded = size + 2 * padding;
    const std::optional<Place> place = placeFor(padded);
    if (!place)
        return std::nullopt;
    // Zeroing the whole buffer clears the border and whatever the previous picture left there.
    padded_.assign(static_cast<std::size_t>(padded.x * padded.y * 4), 0);
    const std::size_t rowBytes = static_cast<std::size_t>(size.x * 4);
    // Each row shifts by the border: for a 10 texel wide picture, row 0 starts at byte (1 * 12 +
    // 1) * 4 = 52.
    for (int row = 0; row < size.y; ++row)
        std::copy_n(rgba.begin() + static_cast<std::ptrdiff_t>(row * size.x * 4), rowBytes,
                    padded_.begin() +
                        static_cast<std::ptrdiff_t>(((row + padding) * padded.x + padding) * 4));
    Page& page = pages_[static_cast<std::size_t>(place->page)];
    textures_.upload(page.texture, place->corner, padded, padded_);
    // Marked at once, so a later add in this frame cannot empty the page.
    page.lastUsed = frame_;
    // The coordinates leave the border out: 10x6 at corner (0, 0) of a 256 page spans 1/256 to
    // 11/256 across and 1/256 to 7/256 up.
    const glm::ivec2 inner = place->corner + padding;
    const float side = static_cast<float>(page.side);
    return Slot{place->page, page.generation, page.texture, glm::vec2(inner) / side,
                glm::vec2(inner + size) / side};
}

bool AtlasPages::holds(const Slot& slot) const {
    // A default slot has page -1 and must fail before it is used as an index.
    return slot.page >= 0 && static_cast<std::size_t>(slot.page) < pages_.size() &&
           pages_[static_cast<std::size_t>(slot.page)].generation == slot.generation;
}

bool AtlasPages::use(const Slot& slot) {
    if (!holds(slot))
        return false;
    pages_[static_cast<std::size_t>(slot.page)].lastUsed = frame_;
    return true;
}

} // namespace app
