#pragma once

#include <glm/glm.hpp>

#include <optional>
#include <vector>

namespace app {

// Places rectangles in rows ("shelves") on a fixed page, each new shelf under the last. Nothing is
// ever moved or freed singly: a full page is emptied as a whole. Good enough for sprite pictures,
// which come in a few sizes and are kept for the whole run.
class ShelfPacker {
public:
    explicit ShelfPacker(glm::ivec2 size) : size_(size) {}

    // The corner (origin at the page's bottom left) of a free rectangle of the given size, or none
    // when the page has no room left.
    std::optional<glm::ivec2> insert(glm::ivec2 rectSize);
    void clear();
    glm::ivec2 size() const { return size_; }

private:
    struct Shelf {
        int y;
        int height;
        int used;
    };
    glm::ivec2 size_;
    std::vector<Shelf> shelves_;
    int top_ = 0;
};

} // namespace app
