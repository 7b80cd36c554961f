/*
 * Scans the alpha channel once, row by row, to find both the bounds of visible pixels and the
 * largest opaque rectangle. Pixel edges are kept half-open, so dividing by the picture size gives
 * fractions from 0 to 1.
 */
#include "app/PictureCoverage.hpp"

#include <vector>

namespace app {

PictureCoverage measureCoverage(std::span<const std::uint8_t> rgba, glm::ivec2 size) {
    PictureCoverage c;
    // An empty size or too few bytes leaves all bounds at zero.
    if (size.x <= 0 || size.y <= 0 || rgba.size() < static_cast<std::size_t>(size.x * size.y * 4))
        return c;
    auto alpha = [&](int x, int y) { return rgba[static_cast<std::size_t>((y * size.x + x) * 4 + 3)]; };
    // Starts inside out, so the first visible pixel sets both corners; `hi` staying at -1 means
    // none was found.
    glm::ivec2 lo(size), hi(-1);
    // Largest all-opaque rectangle: per row, the heights of opaque runs ending there, and the
    // largest rectangle under that histogram, found with a stack of rising heights.
    std::vector<int> heights(static_cast<std::size_t>(size.x), 0);
    std::vector<int> stack;
    stack.reserve(static_cast<std::size_t>(size.x) + 1);
    long bestArea = 0;
    glm::ivec2 bestLo(0), bestHi(0);
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            const std::uint8_t a = alpha(x, y);
            if (a > 0) {
                lo = glm::min(lo, glm::ivec2(x, y));
                hi = glm::max(hi, glm::ivec2(x, y));
            }
            heights[static_cast<std::size_t>(x)] = a == 255 ? heights[static_cast<std::size_t>(x)] + 1 : 0;
        }
        stack.clear();
        for (int x = 0; x <= size.x; ++x) {
            // The extra column of height 0 pops every run still open at the row's end.
            const int h = x < size.x ? heights[static_cast<std::size_t>(x)] : 0;
            while (!stack.empty() && heights[static_cast<std::size_t>(stack.back())] >= h) {
                const int top = heights[static_cast<std::size_t>(stack.back())];
                stack.pop_back();
                // The rectangle reaches back to just after the next lower column. Heights 2, 3, 1
                // at x = 2 pop 3 with width 1 (area 3), then 2 with width 2 (area 4).
                const int left = stack.empty() ? 0 : stack.back() + 1;
                const long area = static_cast<long>(top) * (x - left);
                if (area > bestArea) {
                    bestArea = area;
                    bestLo = {left, y - top + 1};
                    bestHi = {x, y + 1};
                }
            }
            stack.push_back(x);
        }
    }
    const glm::vec2 full(size);
    if (hi.x >= 0) {
        c.usedMin = glm::vec2(lo) / full;
        c.usedMax = glm::vec2(hi + 1) / full;
    }
    if (bestArea > 0) {
        c.opaqueMin = glm::vec2(bestLo) / full;
        c.opaqueMax = glm::vec2(bestHi) / full;
    }
    return c;
}

} // namespace app
