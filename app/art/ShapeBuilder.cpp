/*
 * Collects a 2D shape in two forms at once: triangles with a colour per vertex, and paths that
 * describe the same areas as loops. fill and band write both, passing points through the current
 * placement and colours through the tint, so a placement change affects later calls only. build()
 * finishes by adjusting the soft paths and gives the shape away, so it comes last.
 */
#include "app/art/ShapeBuilder.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/art/Triangulate.hpp"

namespace app::art {

void ShapeBuilder::setPlacement(glm::vec2 offset, float scale, float rotation) {
    offset_ = offset;
    scale_ = scale;
    // Stores cosine and sine once, for placed() to reuse on each point after scaling and before
    // the offset.
    rotation_ = {std::cos(rotation), std::sin(rotation)};
}

glm::vec2 ShapeBuilder::placed(glm::vec2 point) const {
    const glm::vec2 p = point * scale_;
    return offset_ + glm::vec2(rotation_.x * p.x - rotation_.y * p.y, rotation_.y * p.x + rotation_.x * p.y);
}

std::vector<glm::vec2> ShapeBuilder::placed(std::span<const glm::vec2> loop) const {
    std::vector<glm::vec2> result;
    for (const glm::vec2& point : loop)
        result.push_back(placed(point));
    return result;
}

uint32_t ShapeBuilder::add(glm::vec2 point, glm::vec4 color) {
    shape_.positions.push_back(placed(point));
    shape_.colors.push_back(color * tint_);
    return static_cast<uint32_t>(shape_.positions.size() - 1);
}

void ShapeBuilder::fill(std::span<const glm::vec2> outline, glm::vec4 color) {
    const std::vector<uint32_t> triangles = triangulate(outline);
    shape_.paths.push_back({{placed(outline)}, color * tint_});
    // Triangulation counts from 0 within the outline, so the start must be read before the points
    // go in: with 10 vertices present, triangle 0, 1, 2 becomes 10, 11, 12.
    const auto first = static_cast<uint32_t>(shape_.positions.size());
    for (const glm::vec2& point : outline) {
        add(point, color);
    }
    for (const uint32_t index : triangles) {
        shape_.indices.push_back(first + index);
    }
}

void ShapeBuilder::band(std::span<const glm::vec2> outer, std::span<const glm::vec2> inner,
                        glm::vec4 outerColor, glm::vec4 innerColor) {
    // Both loops need the same number of points, with matching points at equal indices, since they
    // are paired one to one here and in the triangles below.
    if (outerColor == innerColor) {
        shape_.paths.push_back({{placed(outer), placed(inner)}, outerColor * tint_, true});
    } else {
        // A soft band as loops from its outside in, each with the alpha the band has at that depth;
        // layerSoftLoops turns them into nested fills.
        constexpr int kSteps = 8;
        for (int step = 0; step < kSteps; ++step) {
            const float depth = static_cast<float>(step) / kSteps;
            // Alpha is sampled mid-step: going from 0 to 0.8, the first loop wants 0.05 and the
            // last 0.75.
            const float wanted = glm::mix(outerColor.a, innerColor.a, (step + 0.5f) / kSteps);
            std::vector<glm::vec2> loop;
            for (size_t i = 0; i < outer.size(); ++i)
                loop.push_back(glm::mix(outer[i], inner[i], depth));
            shape_.paths.push_back(
                {{placed(loop)}, glm::vec4(glm::vec3(innerColor), wanted) * tint_, false, true});
        }
    }
    const auto first = static_cast<uint32_t>(shape_.positions.size());
    const auto count = static_cast<uint32_t>(outer.size());
    for (const glm::vec2& point : outer) {
        add(point, outerColor);
    }
    for (const glm::vec2& point : inner) {
        add(point, innerColor);
    }
    // Loops may run either way; keep every triangle counter-clockwise.
    const bool isReversed = signedArea2(outer) < 0.0f;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t next = (i + 1) % count;
        // Inner vertices follow the outer ones, `count` later. With four points, i = 3 wraps to
        // next = 0 and gives 3, 0, 4, 7 from `first`, closing the ring.
        uint32_t quad[] = {first + i, first + next, first + count + next, first + count + i};
        if (isReversed) {
            std::swap(quad[1], quad[3]);
        }
        shape_.indices.insert(shape_.indices.end(), {quad[0], quad[1], quad[2], quad[0], quad[2], quad[3]});
    }
}

Shape ShapeBuilder::build() && {
    layerSoftLoops();
    return std::move(shape_);
}

// Soft loops nest, so they are painted from the outermost in, each over the ones around it with
// the opacity that brings the sum to the alpha wanted at its depth: no two edges meet side by
// side, and no seam shows between the steps.
void ShapeBuilder::layerSoftLoops() {
    // Remembers where soft paths stood, so the sorted ones go back into those places and the other
    // paths keep theirs.
    std::vector<size_t> slots;
    std::vector<Shape::Path> soft;
    for (size_t i = 0; i < shape_.paths.size(); ++i) {
        if (shape_.paths[i].soft) {
            slots.push_back(i);
            soft.push_back(shape_.paths[i]);
        }
    }
    std::stable_sort(soft.begin(), soft.end(), [](const Shape::Path& a, const Shape::Path& b) {
        return std::fabs(signedArea2(a.loops[0])) > std::fabs(signedArea2(b.loops[0]));
    });
    float below = 0.0f;
    for (size_t i = 0; i < soft.size(); ++i) {
        const float wanted = soft[i].color.a;
        // Painting opacity a over `below` gives a + below * (1 - a), solved here for a. With 0.5
        // below and 0.75 wanted, a is 0.5. Opacity cannot be taken away, so a smaller wanted value
        // gives 0, and full opacity below is handled first to avoid dividing by zero.
        soft[i].color.a = below >= 1.0f ? 0.0f : std::max(0.0f, 1.0f - (1.0f - wanted) / (1.0f - below));
        below = std::max(below, wanted);
        shape_.paths[slots[i]] = soft[i];
    }
}

void ShapeBuilder::band(std::span<const glm::vec2> outer, std::span<const glm::vec2> inner, float shade) {
    const glm::vec4 color(glm::vec3(shade), 1.0f);
    band(outer, inner, color, color);
}

void ShapeBuilder::triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, float shade) {
    const glm::vec2 corners[] = {a, b, c};
    fill(corners, shade);
}

void ShapeBuilder::outlined(std::span<const Outline> pieces, float rimWidth, float rimShade,
                            float faceShade) {
    // All rims go in before any face, so where pieces overlap no rim crosses a neighbour's face
    // and they read as one silhouette.
    for (const Outline& piece : pieces) {
        fill(offset(piece, rimWidth), rimShade);
    }
    for (const Outline& piece : pieces) {
        fill(piece, faceShade);
    }
}

} // namespace app::art
