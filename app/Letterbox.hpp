#pragma once

#include <glm/glm.hpp>

namespace app {

// The portrait game view inside the window's drawable area, in drawable pixels with the origin at
// the bottom left (as GL viewports count). Whatever is left over on the sides or above and below
// shows as bars.
struct GameView {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    glm::vec2 size() const { return {static_cast<float>(width), static_cast<float>(height)}; }
    friend bool operator==(const GameView&, const GameView&) = default;
};

inline constexpr int portraitWidth = 9;
inline constexpr int portraitHeight = 16;

// The largest 9:16 rectangle centred in the drawable area; never empty, so a minimised window still
// gives the game a size to lay out against.
GameView fitPortrait(glm::ivec2 drawableSize);

// Maps a point of the window (window coordinates, origin top left, as SDL reports the mouse) to the
// game view's pixels (origin bottom left). On a high-DPI screen the window and drawable sizes differ,
// so the point is scaled to drawable pixels first. Points in the bars map outside the view.
glm::vec2 windowToGame(glm::vec2 windowPoint, glm::ivec2 windowSize, glm::ivec2 drawableSize,
                       const GameView& view);

bool insideView(glm::vec2 gamePoint, const GameView& view);

} // namespace app
