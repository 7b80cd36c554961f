/*
 * Reduces mouse and touch reports to one pointer by tracking who holds it: the mouse, one finger
 * or nobody. An accepted press claims the pointer, and only the matching release or a cancel frees
 * it, so each Release follows a Press. Reports that do not fit the current holder give no change.
 */
#include "app/PointerMapper.hpp"

namespace app {

// Later reports are converted with these values, so this must be called again whenever the window
// or view changes.
void PointerMapper::setLayout(glm::ivec2 windowSize, glm::ivec2 drawableSize, const GameView& view) {
    windowSize_ = windowSize;
    drawableSize_ = drawableSize;
    view_ = view;
}

glm::vec2 PointerMapper::toGame(glm::vec2 windowPoint) const {
    return windowToGame(windowPoint, windowSize_, drawableSize_, view_);
}

// Brings touches into the mouse's units, so both share toGame: 0.5 across a window 800 wide
// becomes 400.
glm::vec2 PointerMapper::fingerToWindow(glm::vec2 normalised) const {
    return normalised * glm::vec2(windowSize_);
}

std::optional<PointerChange> PointerMapper::take(const PointerReport& report) {
    switch (report.source) {
    case PointerReport::Source::MouseDown:
        return mouseButton(report.position, true);
    case PointerReport::Source::MouseUp:
        return mouseButton(report.position, false);
    case PointerReport::Source::MouseMotion:
        return mouseMotion(report.position);
    case PointerReport::Source::FingerDown:
        return fingerDown(report.finger, report.position);
    case PointerReport::Source::FingerMotion:
        return fingerMotion(report.finger, report.position);
    case PointerReport::Source::FingerUp:
        return fingerUp(report.finger, report.position);
    }
    return std::nullopt;
}

std::optional<PointerChange> PointerMapper::mouseButton(glm::vec2 windowPoint, bool pressed) {
    const glm::vec2 game = toGame(windowPoint);
    if (finger_)
        return std::nullopt;
    if (pressed) {
        // Only a press is tested against the view. One that starts outside is not recorded, so its
        // release is dropped below as well.
        if (mouseHeld_ || !insideView(game, view_))
            return std::nullopt;
        mouseHeld_ = true;
        last_ = game;
        return PointerChange{PointerChange::Kind::Press, game};
    }
    if (!mouseHeld_)
        return std::nullopt;
    mouseHeld_ = false;
    last_ = game;
    return PointerChange{PointerChange::Kind::Release, game};
}

// Moves are passed on with no button held too, and also outside the view.
std::optional<PointerChange> PointerMapper::mouseMotion(glm::vec2 windowPoint) {
    if (finger_)
        return std::nullopt;
    last_ = toGame(windowPoint);
    return PointerChange{PointerChange::Kind::Move, last_};
}

std::optional<PointerChange> PointerMapper::fingerDown(std::int64_t finger, glm::vec2 normalised) {
    const glm::vec2 game = toGame(fingerToWindow(normalised));
    // A finger cannot take over while the mouse is held, so the game never sees two presses in a
    // row.
    if (finger_ || mouseHeld_ || !insideView(game, view_))
        return std::nullopt;
    finger_ = finger;
    last_ = game;
    return PointerChange{PointerChange::Kind::Press, game};
}

std::optional<PointerChange> PointerMapper::fingerMotion(std::int64_t finger, glm::vec2 normalised) {
    // With no finger down, the empty optional equals no id, so stray reports end here too.
    if (finger_ != finger)
        return std::nullopt;
    last_ = toGame(fingerToWindow(normalised));
    return PointerChange{PointerChange::Kind::Move, last_};
}

std::optional<PointerChange> PointerMapper::fingerUp(std::int64_t finger, glm::vec2 normalised) {
    if (finger_ != finger)
        return std::nullopt;
    finger_.reset();
    last_ = toGame(fingerToWindow(normalised));
    return PointerChange{PointerChange::Kind::Release, last_};
}

// Releases at `last_`, which the press or a later move has set. The real release that may still
// arrive afterwards finds nothing held and is ignored.
std::optional<PointerChange> PointerMapper::cancel() {
    if (!isHeld())
        return std::nullopt;
    mouseHeld_ = false;
    finger_.reset();
    return PointerChange{PointerChange::Kind::Release, last_};
}

} // namespace app
