/*
 * Packs rectangles into rows on a page, reusing the shortest row with room before opening another.
 */
#include "app/ShelfPacker.hpp"

namespace app {

std::optional<glm::ivec2> ShelfPacker::insert(glm::ivec2 rectSize) {
    if (rectSize.x <= 0 || rectSize.y <= 0 || rectSize.x > size_.x || rectSize.y > size_.y)
        return std::nullopt;
    // The shortest shelf that fits wastes the least height.
    Shelf* best = nullptr;
    for (Shelf& shelf : shelves_)
        if (shelf.height >= rectSize.y && size_.x - shelf.used >= rectSize.x &&
            (!best || shelf.height < best->height))
            best = &shelf;
    if (!best) {
        if (top_ + rectSize.y > size_.y)
            return std::nullopt;
        // The first rectangle fixes the shelf's height: with top_ at 30, one 20 high opens a shelf
        // at 30 and moves top_ to 50.
        shelves_.push_back({top_, rectSize.y, 0});
        top_ += rectSize.y;
        best = &shelves_.back();
    }
    const glm::ivec2 corner{best->used, best->y};
    best->used += rectSize.x;
    return corner;
}

void ShelfPacker::clear() {
    shelves_.clear();
    top_ = 0;
}

} // namespace app
