#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <span>

namespace app {

// Where a rendered picture shows anything, and where it fully hides what is under it, as parts
// of the picture (0..1 from its bottom left).
struct PictureCoverage {
    glm::vec2 usedMin{0}, usedMax{0};     // bounds of every pixel that is not clear
    glm::vec2 opaqueMin{0}, opaqueMax{0}; // the largest rectangle of fully opaque pixels
    bool hasOpaque() const { return opaqueMax.x > opaqueMin.x && opaqueMax.y > opaqueMin.y; }
};

// Measures RGBA pixels laid out bottom row first (as GL reads them back).
PictureCoverage measureCoverage(std::span<const std::uint8_t> rgba, glm::ivec2 size);

} // namespace app
