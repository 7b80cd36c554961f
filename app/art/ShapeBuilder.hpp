#pragma once

#include <span>

#include <glm/glm.hpp>

#include "app/art/Outline.hpp"
#include "app/art/Shape.hpp"

namespace app::art {

// Paints a Shape layer by layer; everything added later covers what came before.
class ShapeBuilder {
public:
    // Multiplies every colour added afterwards, so one drawing can serve in several palettes.
    void setTint(glm::vec4 tint) { tint_ = tint; }
    // Maps every point added afterwards (scale, then rotate, then move).
    void setPlacement(glm::vec2 offset, float scale = 1.0f, float rotation = 0.0f);

    void fill(std::span<const glm::vec2> outline, glm::vec4 color);
    void fill(std::span<const glm::vec2> outline, float shade) {
        fill(outline, glm::vec4(glm::vec3(shade), 1.0f));
    }
    // Ring between two loops of equal size, shaded from the outer colour to the inner one.
    void band(std::span<const glm::vec2> outer, std::span<const glm::vec2> inner, glm::vec4 outerColor,
              glm::vec4 innerColor);
    void band(std::span<const glm::vec2> outer, std::span<const glm::vec2> inner, float shade);
    void triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, float shade);
    // Pieces that read as one outlined body: every rim first, then every face over them.
    void outlined(std::span<const Outline> pieces, float rimWidth, float rimShade, float faceShade);

    Shape build() &&;

private:
    uint32_t add(glm::vec2 point, glm::vec4 color);
    glm::vec2 placed(glm::vec2 point) const;
    void layerSoftLoops();
    std::vector<glm::vec2> placed(std::span<const glm::vec2> loop) const;

    Shape shape_;
    glm::vec4 tint_{1.0f};
    glm::vec2 offset_{0.0f};
    float scale_ = 1.0f;
    glm::vec2 rotation_{1.0f, 0.0f};
};

} // namespace app::art
