/*
 * Turns one SDL event into at most one GameAction, judged by the event, the pause in force and
 * whether the run is scripted. Nothing is remembered here: a change of pause takes effect only
 * once the caller stores it and passes it in with the next event. Window events go through
 * windowAction, the rest are settled in actionFor, and an event that asks for nothing gives a
 * default GameAction.
 */
#include "app/EventMapping.hpp"

namespace app {

namespace {

using Kind = GameAction::Kind;
using Source = PointerReport::Source;

GameAction setPause(Pause to) {
    return {Kind::SetPause, to, {}};
}

GameAction pointer(Source source, glm::vec2 position, std::int64_t finger = 0) {
    return {Kind::Pointer, Pause::None, {source, position, finger}};
}

// A focus pause starts only from Pause::None and only a focus pause is lifted here, so a player's
// own pause outlasts losing and regaining the window.
GameAction windowAction(const SDL_WindowEvent& event, Pause pause, bool scripted) {
    switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
        if (pause == Pause::None && !scripted)
            return setPause(Pause::Focus);
        return {};
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED:
        if (pause == Pause::Focus)
            return setPause(Pause::None);
        return {};
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        return {Kind::Resized, Pause::None, {}};
    case SDL_WINDOWEVENT_EXPOSED:
        return {Kind::Redraw, Pause::None, {}};
    default:
        return {};
    }
}

} // namespace

GameAction actionFor(const SDL_Event& event, Pause pause, bool scripted) {
    switch (event.type) {
    case SDL_QUIT:
        return {Kind::Quit, Pause::None, {}};
    case SDL_KEYDOWN:
        // A held Escape would otherwise flip the pause with every repeat.
        if (event.key.repeat)
            return {};
        if (event.key.keysym.sym == SDLK_F11)
            return {Kind::ToggleFullscreen, Pause::None, {}};
        if (event.key.keysym.sym == SDLK_F9)
            return {Kind::SaveInput, Pause::None, {}};
        if (event.key.keysym.sym == SDLK_ESCAPE)
            return setPause(pause == Pause::None ? Pause::Player : Pause::None);
        return {};
    case SDL_WINDOWEVENT:
        return windowAction(event.window, pause, scripted);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Mouse events that SDL makes from touches are dropped, since the finger events already
        // report them.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
            return {};
        // The click that ends the player's pause is for the pause alone: its press never reaches the
        // game, which would otherwise hold a pointer that nothing lets go of.
        if (pause == Pause::Player)
            return event.type == SDL_MOUSEBUTTONUP ? setPause(Pause::None) : GameAction{};
        // Mouse positions are in window coordinates but SDL gives finger positions as 0 to 1, so
        // whoever reads the report must go by its source.
        return pointer(event.type == SDL_MOUSEBUTTONDOWN ? Source::MouseDown : Source::MouseUp,
                       {event.button.x, event.button.y});
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID || pause == Pause::Player)
            return {};
        return pointer(Source::MouseMotion, {event.motion.x, event.motion.y});
    case SDL_FINGERDOWN:
        if (pause == Pause::Player)
            return {};
        return pointer(Source::FingerDown, {event.tfinger.x, event.tfinger.y}, event.tfinger.fingerId);
    case SDL_FINGERMOTION:
        if (pause == Pause::Player)
            return {};
        return pointer(Source::FingerMotion, {event.tfinger.x, event.tfinger.y}, event.tfinger.fingerId);
    case SDL_FINGERUP:
        // The lift ends the pause, not the touch. Ended by the touch, the pause would be over when
        // the lift came, and that would be passed on as a FingerUp without its FingerDown.
        if (pause == Pause::Player)
            return setPause(Pause::None);
        return pointer(Source::FingerUp, {event.tfinger.x, event.tfinger.y}, event.tfinger.fingerId);
    default:
        return {};
    }
}

} // namespace app
