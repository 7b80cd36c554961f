#pragma once

#include "app/ShelfPacker.hpp"

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace app {

// Where the pages' texels live: GL textures in the game, a recording fake in tests.
class PageTextures {
public:
    virtual ~PageTextures() = default;
    virtual std::uint32_t create(int side) = 0;
    // Writes premultiplied RGBA rows, bottom row first, into the rectangle at `corner`.
    virtual void upload(std::uint32_t texture, glm::ivec2 corner, glm::ivec2 size,
                        std::span<const std::uint8_t> rgba) = 0;
    virtual void destroy(std::uint32_t texture) = 0;
};

class GlPageTextures final : public PageTextures {
public:
    std::uint32_t create(int side) override;
    void upload(std::uint32_t texture, glm::ivec2 corner, glm::ivec2 size,
                std::span<const std::uint8_t> rgba) override;
    void destroy(std::uint32_t texture) override;
};

// The texture pages that shape pictures and text glyphs share, so a frame's interface draws from
// one or two textures and its sprites batch across labels. Pages fill shelf by shelf; when every
// page is full, the one used least recently is emptied as a whole, but never one used in the
// current frame, whose quads may still wait in a batch. Whoever placed something on a page keeps
// its slot and asks `use` each frame: a slot whose page was emptied since is gone.
//
// The first page is made larger than the rest: what one screen shows (its board, interface and
// labels) fits on it and draws from one texture, while the smaller pages take what comes later
// without the memory of another large one.
class AtlasPages {
public:
    AtlasPages(PageTextures& textures, int firstPageSide, int pageSide, int pageCount);
    ~AtlasPages();
    AtlasPages(const AtlasPages&) = delete;
    AtlasPages& operator=(const AtlasPages&) = delete;

    struct Slot {
        int page = -1;
        std::uint32_t generation = 0; // of the page when the slot was placed
        std::uint32_t texture = 0;
        glm::vec2 uvMin{0}; // bottom left
        glm::vec2 uvMax{0}; // top right
    };

    void beginFrame() { ++frame_; }
    // Places `size` texels of premultiplied RGBA (bottom row first) with a clear texel around
    // them, so filtering never reaches a neighbour. None when every page is in use this frame.
    std::optional<Slot> add(glm::ivec2 size, std::span<const std::uint8_t> rgba);
    // Whether the slot still holds its texels; if so its page counts as used in this frame.
    bool use(const Slot& slot);
    bool holds(const Slot& slot) const;

    // Pages emptied to make room since the start: a cache that sees it change drops what it lost.
    std::size_t emptied() const { return emptied_; }
    std::size_t pageCount() const { return pages_.size(); }

private:
    struct Page {
        std::uint32_t texture = 0;
        int side = 0;
        ShelfPacker packer;
        std::uint64_t lastUsed = 0;
        std::uint32_t generation = 0;
    };
    struct Place {
        int page;
        glm::ivec2 corner;
    };

    std::optional<Place> placeFor(glm::ivec2 size);

    PageTextures& textures_;
    int firstSide_;
    int side_;
    std::size_t most_;
    std::vector<Page> pages_;
    std::vector<std::uint8_t> padded_;
    std::uint64_t frame_ = 0;
    std::size_t emptied_ = 0;
};

} // namespace app
