#pragma once

#include "app/PointerMapper.hpp"
#include "engine/Input.hpp"

#include <SDL_events.h>

namespace app {

// What one window event asks of the game.
struct GameAction {
    enum class Kind {
        None,
        Quit, // the window was closed, or Ctrl+Q pressed: save and exit
        ToggleFullscreen,
        Key,     // `key`, for the game's input
        Away,    // the window lost the player's attention
        Back,    // and has it again
        Resized, // the window changed size; it wants drawing again too
        Redraw,
        Pointer, // `pointer`, for the PointerMapper
    };
    Kind kind = Kind::None;
    engine::Key key = engine::Key::Escape;
    PointerReport pointer;
};

// Reads an event as the game takes it; `away` says whether the window has already lost the player's
// attention. A scripted run (a check, the benchmark) plays on when the window loses focus. Touch
// arrives through the finger events alone and the mouse through its left button alone. Pausing is
// the game's own: Escape and the other menu keys go to it as they are.
GameAction actionFor(const SDL_Event& event, bool away, bool scripted);

} // namespace app
