#pragma once

#include "app/PointerMapper.hpp"

#include <SDL_events.h>

namespace app {

// Why the game stands still: the player paused it, or the window lost the player's attention.
enum class Pause { None, Player, Focus };

// What one window event asks of the game.
struct GameAction {
    enum class Kind {
        None,
        Quit,
        ToggleFullscreen,
        SetPause, // to `pause`
        Resized,  // the window changed size; it wants drawing again too
        Redraw,
        Pointer,   // `pointer`, for the PointerMapper
        SaveInput, // save the last five minutes of input for a bug report
    };
    Kind kind = Kind::None;
    Pause pause = Pause::None;
    PointerReport pointer;
};

// Reads an event as the game, paused as `pause` says, takes it. A scripted run (a check, the
// benchmark) plays on when the window loses focus. Touch arrives through the finger events alone and
// the mouse through its left button alone; releasing either ends the player's pause.
GameAction actionFor(const SDL_Event& event, Pause pause, bool scripted);

} // namespace app
