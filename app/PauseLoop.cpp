/*
 * Draws once, then alternates between waiting on SDL's event queue and handing its events to the
 * game.
 */
#include "app/PauseLoop.hpp"

namespace app {

void waitWhilePaused(PausedGame& game, std::chrono::steady_clock::time_point until) {
    game.drawPaused();
    while (game.isPaused() && std::chrono::steady_clock::now() < until) {
        SDL_Event event;
        // The 500 ms limit gets `until` checked even when no event comes.
        if (!SDL_WaitEventTimeout(&event, 500))
            continue;
        // Empties the queue first, so many events cost one redraw at most.
        do {
            game.handle(event);
        } while (SDL_PollEvent(&event));
        if (game.isPaused() && game.needsRedraw())
            game.drawPaused();
    }
}

} // namespace app
