#include "app/art/ShapeBuilder.hpp"

#include <cmath>
#include <utility>

#include "app/art/Triangulate.hpp"

namespace app::art {

void ShapeBuilder::setPlacement(glm::vec2 offset, float scale, float rotation) {
    offset_ = offset;
    scale_ = scale;
    rotation_ = {std::cos(rotation), std::sin(rotation)};
}

uint32_t ShapeBuilder::add(glm::vec2 point, glm::vec4 color) {
    const glm::vec2 p = point * scale_;
    shape_.positions.push_back(
        offset_ + glm::vec2(rotation_.x * p.x - rotation_.y * p.y, rotation_.y * p.x + rotation_.x * p.y));
    shape_.colors.push_back(color * tint_);
    return static_cast<uint32_t>(shape_.positions.size() - 1);
}

void ShapeBuilder::fill(std::span<const glm::vec2> outline, glm::vec4 color) {
    const std::vector<uint32_t> triangles = triangulate(outline);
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
        uint32_t quad[] = {first + i, first + next, first + count + next, first + count + i};
        if (isReversed) {
            std::swap(quad[1], quad[3]);
        }
        shape_.indices.insert(shape_.indices.end(), {quad[0], quad[1], quad[2], quad[0], quad[2], quad[3]});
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
    for (const Outline& piece : pieces) {
        fill(offset(piece, rimWidth), rimShade);
    }
    for (const Outline& piece : pieces) {
        fill(piece, faceShade);
    }
}

} // namespace app::art
