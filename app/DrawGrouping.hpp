#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace app {

// The pixels a picture may touch, in its viewport's pixels, widened to whole pixels and a pixel
// more, so pictures that only meet at an edge still count as overlapping.
struct PixelBox {
    glm::vec2 min{0};
    glm::vec2 max{0};
    bool overlaps(const PixelBox& other) const {
        return min.x < other.max.x && other.min.x < max.x && min.y < other.max.y && other.min.y < max.y;
    }
    static PixelBox everywhere();
};

// Where the triangles over these corners can show in a viewport of `viewport` pixels: none when
// they lie wholly outside the view or cover no area at all; everywhere when some corner lies
// behind the eye, where a box on the screen cannot bound them.
std::optional<PixelBox> pixelBox(std::span<const glm::vec3> corners, const glm::mat4& viewProjection,
                                 glm::vec2 viewport);

// Puts a pass's pictures into draws of one state each, in an order that paints the same picture:
// a picture joins the latest draw of its state when no picture drawn after that one overlaps it,
// and starts a new draw otherwise. So pictures that overlap keep their order (blending depends on
// it), pictures of one state keep theirs, and only pictures that cannot touch the same pixel swap.
class DrawGrouping {
public:
    DrawGrouping();

    void clear();
    // A picture of state `key` whose indices are `count` from `first` of the pass's indices.
    void add(std::uint32_t key, const PixelBox& box, std::uint32_t first, std::uint32_t count);

    struct Draw {
        std::uint32_t key;
        std::uint32_t count = 0; // indices
        std::uint32_t firstPiece;
        std::uint32_t lastPiece;
    };
    struct Piece {
        PixelBox box;
        std::uint32_t first;
        std::uint32_t count;
        std::uint32_t next; // the next piece of its draw, or `none`
    };
    static constexpr std::uint32_t none = ~0u;

    std::span<const Draw> draws() const { return draws_; }
    const Piece& piece(std::uint32_t index) const { return pieces_[index]; }
    // Writes the indices in drawing order, draw after draw, and returns how many there are.
    std::size_t order(std::span<const std::uint32_t> indices, std::vector<std::uint32_t>& out) const;

private:
    bool overlapsDraw(const Draw& draw, const PixelBox& box, int& budget) const;

    std::vector<Draw> draws_;
    std::vector<PixelBox> drawBoxes_; // the union of each draw's pieces
    std::vector<Piece> pieces_;
};

} // namespace app
