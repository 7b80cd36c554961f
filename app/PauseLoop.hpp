#pragma once

#include <SDL_events.h>

#include <chrono>

namespace app {

// The game as its pause loop sees it.
class PausedGame {
public:
    // Still paused, and not quitting.
    virtual bool isPaused() const = 0;
    // May end the pause or quit the game; a change to the window asks for a redraw.
    virtual void handle(const SDL_Event& event) = 0;
    virtual bool needsRedraw() const = 0;
    // Draws the paused picture, after which the window needs no redraw until it changes again.
    virtual void drawPaused() = 0;

protected:
    ~PausedGame() = default;
};

// Draws the paused picture, then sleeps in the event queue until the pause ends, the game quits or
// `until` passes. Sleeping there costs nothing while nobody plays; the picture is drawn again only
// when the window needs it.
void waitWhilePaused(PausedGame& game, std::chrono::steady_clock::time_point until =
                                           std::chrono::steady_clock::time_point::max());

} // namespace app
