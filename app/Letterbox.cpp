/*
 * Fits the 9:16 game view into the drawable area and carries window points into that view's
 * pixels. The rectangle from fitPortrait is the one windowToGame subtracts and insideView bounds,
 * so one view has to serve all three.
 */
#include "app/Letterbox.hpp"

#include <algorithm>
#include <cmath>

namespace app {

GameView fitPortrait(glm::ivec2 drawableSize) {
    // Raising the area to at least 9 by 16 means a 0x0 drawable still gives a 9x16 view at 0, 0.
    const int availableWidth = std::max(drawableSize.x, portraitWidth);
    const int availableHeight = std::max(drawableSize.y, portraitHeight);
    GameView view;
    // Integer arithmetic keeps the view exactly 9:16 up to one pixel, whichever side is the limit.
    if (static_cast<long>(availableWidth) * portraitHeight <=
        static_cast<long>(availableHeight) * portraitWidth) {
        view.width = availableWidth;
        view.height = static_cast<int>(static_cast<long>(availableWidth) * portraitHeight / portraitWidth);
    } else {
        view.height = availableHeight;
        view.width = static_cast<int>(static_cast<long>(availableHeight) * portraitWidth / portraitHeight);
    }
    // A 1920x1080 drawable is limited by height: the width is 1080 * 9 / 16 = 607 and x is (1920 -
    // 607) / 2 = 656.
    view.x = std::max(drawableSize.x - view.width, 0) / 2;
    view.y = std::max(drawableSize.y - view.height, 0) / 2;
    return view;
}

glm::vec2 windowToGame(glm::vec2 windowPoint, glm::ivec2 windowSize, glm::ivec2 drawableSize,
                       const GameView& view) {
    // A window side of 0 counts as 1, which avoids dividing by zero.
    const glm::vec2 scale{static_cast<float>(drawableSize.x) / static_cast<float>(std::max(windowSize.x, 1)),
                          static_cast<float>(drawableSize.y) / static_cast<float>(std::max(windowSize.y, 1))};
    const glm::vec2 drawable = windowPoint * scale;
    // Window y grows downwards and view y upwards, so y is flipped before the view's corner is
    // taken off.
    const float fromBottom = static_cast<float>(drawableSize.y) - drawable.y;
    return {drawable.x - static_cast<float>(view.x), fromBottom - static_cast<float>(view.y)};
}

bool insideView(glm::vec2 gamePoint, const GameView& view) {
    return gamePoint.x >= 0 && gamePoint.y >= 0 && gamePoint.x <= static_cast<float>(view.width) &&
           gamePoint.y <= static_cast<float>(view.height);
}

} // namespace app
