#pragma once

#include "app/Letterbox.hpp"
#include "app/PointerChange.hpp"

#include <cstdint>
#include <optional>

#include <glm/glm.hpp>

namespace app {

// A mouse or touch report as the window gives it: mouse positions in window points, finger
// positions normalised to the window (0..1, origin top left).
struct PointerReport {
    enum class Source { MouseDown, MouseUp, MouseMotion, FingerDown, FingerMotion, FingerUp };
    Source source = Source::MouseMotion;
    glm::vec2 position{0, 0};
    std::int64_t finger = 0;
};

// Turns mouse and touch reports into the one pointer the game knows. The mouse drives it, and so
// does the first finger that touches the screen; other fingers are ignored while that one is down,
// and so is the mouse. A press must start inside the game view; a drag or release may end anywhere.
class PointerMapper {
public:
    void setLayout(glm::ivec2 windowSize, glm::ivec2 drawableSize, const GameView& view);

    // Any report, through the call for its source below.
    std::optional<PointerChange> take(const PointerReport& report);
    std::optional<PointerChange> mouseButton(glm::vec2 windowPoint, bool pressed);
    std::optional<PointerChange> mouseMotion(glm::vec2 windowPoint);
    // Touch positions come normalised to the window (0..1, origin top left).
    std::optional<PointerChange> fingerDown(std::int64_t finger, glm::vec2 normalised);
    std::optional<PointerChange> fingerMotion(std::int64_t finger, glm::vec2 normalised);
    std::optional<PointerChange> fingerUp(std::int64_t finger, glm::vec2 normalised);
    // Focus loss: a held pointer is let go where it was, so no drag stays stuck down.
    std::optional<PointerChange> cancel();

    bool isHeld() const { return mouseHeld_ || finger_.has_value(); }

private:
    glm::vec2 toGame(glm::vec2 windowPoint) const;
    glm::vec2 fingerToWindow(glm::vec2 normalised) const;

    glm::ivec2 windowSize_{1, 1};
    glm::ivec2 drawableSize_{1, 1};
    GameView view_{0, 0, 1, 1};
    bool mouseHeld_ = false;
    std::optional<std::int64_t> finger_;
    glm::vec2 last_{-1, -1};
};

} // namespace app
