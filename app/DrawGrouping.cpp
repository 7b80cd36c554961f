/*
 * Cuts the number of draws in a pass without changing the picture. pixelBox bounds each picture on
 * the screen, add hangs it as a piece on a draw, and order writes the indices out draw by draw.
 * Draws chain their pieces by index into pieces_, and drawBoxes_ runs parallel to draws_, so the
 * three vectors must be filled and cleared together.
 */
#include "app/DrawGrouping.hpp"

#include <cmath>
#include <limits>

namespace app {

PixelBox PixelBox::everywhere() {
    const float far = std::numeric_limits<float>::max();
    return {{-far, -far}, {far, far}};
}

namespace {

// Bits of the clip volume's sides a point lies beyond.
unsigned outside(const glm::vec4& clip) {
    return (clip.x < -clip.w ? 1u : 0u) | (clip.x > clip.w ? 2u : 0u) | (clip.y < -clip.w ? 4u : 0u) |
           (clip.y > clip.w ? 8u : 0u) | (clip.z < -clip.w ? 16u : 0u) | (clip.z > clip.w ? 32u : 0u);
}

// Overlap checks one added picture may make against the pictures of earlier draws; past that it
// is taken to overlap, which only costs a draw.
constexpr int checksPerPicture = 256;

} // namespace

std::optional<PixelBox> pixelBox(std::span<const glm::vec3> corners, const glm::mat4& viewProjection,
                                 glm::vec2 viewport) {
    if (corners.empty())
        return std::nullopt;
    // Starts with every bit set and keeps only the sides that all corners lie beyond. One corner
    // off the left and one off the right give 1 & 2 = 0, as the triangle may cross the view.
    unsigned allOutside = ~0u;
    bool behindEye = false;
    glm::vec2 lo(std::numeric_limits<float>::max());
    glm::vec2 hi(std::numeric_limits<float>::lowest());
    for (const glm::vec3& corner : corners) {
        const glm::vec4 clip = viewProjection * glm::vec4(corner, 1);
        allOutside &= outside(clip);
        // Dividing by a w near zero or below would throw the point far off or mirror it.
        if (clip.w <= 1e-6f) {
            behindEye = true;
            continue;
        }
        const glm::vec2 pixel = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * viewport;
        lo = glm::min(lo, pixel);
        hi = glm::max(hi, pixel);
    }
    // All beyond one side of the view: the triangles between them are too.
    if (allOutside)
        return std::nullopt;
    if (behindEye)
        return PixelBox::everywhere();
    // Tested before the widening below, which would give an empty box an area.
    if (hi.x <= lo.x || hi.y <= lo.y)
        return std::nullopt;
    // A span from 10.3 to 20.6 becomes 9 to 22.
    return PixelBox{glm::floor(lo) - 1.0f, glm::ceil(hi) + 1.0f};
}

DrawGrouping::DrawGrouping() {
    draws_.reserve(64);
    drawBoxes_.reserve(64);
    pieces_.reserve(2048);
}

void DrawGrouping::clear() {
    draws_.clear();
    drawBoxes_.clear();
    pieces_.clear();
}

bool DrawGrouping::overlapsDraw(const Draw& draw, const PixelBox& box, int& budget) const {
    // The index comes from the address, so draw must be an element of draws_, not a copy.
    const std::size_t at = static_cast<std::size_t>(&draw - draws_.data());
    if (!drawBoxes_[at].overlaps(box))
        return false;
    // The union box may cover gaps between the pieces, so a hit on it is checked piece by piece.
    for (std::uint32_t p = draw.firstPiece; p != none; p = pieces_[p].next) {
        if (--budget < 0 || pieces_[p].box.overlaps(box))
            return true;
    }
    return false;
}

void DrawGrouping::add(std::uint32_t key, const PixelBox& box, std::uint32_t first, std::uint32_t count) {
    const auto index = static_cast<std::uint32_t>(pieces_.size());
    pieces_.push_back({box, first, count, none});
    int budget = checksPerPicture;
    // Goes from the latest draw back, because joining an earlier draw paints the picture before
    // all draws passed on the way. With A, B, A, the last joins the first if it does not touch B,
    // giving two draws. The budget is shared by the whole walk.
    for (std::size_t k = draws_.size(); k-- > 0;) {
        Draw& draw = draws_[k];
        // The key is compared before any overlap: a picture may cover pieces of its own draw,
        // since it is appended after them.
        if (draw.key == key) {
            pieces_[draw.lastPiece].next = index;
            draw.lastPiece = index;
            draw.count += count;
            drawBoxes_[k] = {glm::min(drawBoxes_[k].min, box.min), glm::max(drawBoxes_[k].max, box.max)};
            return;
        }
        if (overlapsDraw(draw, box, budget))
            break;
    }
    draws_.push_back({key, count, index, index});
    drawBoxes_.push_back(box);
}

std::size_t DrawGrouping::order(std::span<const std::uint32_t> indices,
                                std::vector<std::uint32_t>& out) const {
    out.clear();
    for (const Draw& draw : draws_)
        for (std::uint32_t p = draw.firstPiece; p != none; p = pieces_[p].next) {
            const Piece& piece = pieces_[p];
            // Each piece's range must lie within indices. The output follows draws_, so a draw's
            // indices start at the sum of the counts before it.
            out.insert(out.end(), indices.begin() + piece.first, indices.begin() + piece.first + piece.count);
        }
    return out.size();
}

} // namespace app
