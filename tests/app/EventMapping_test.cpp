/*
 * Checks that actionFor turns an SDL event into the action the game should take, given the current
 * pause and whether the run is scripted. Small builders fill in the event fields a case needs, and
 * a table pairs each event and pause with the expected kind, plus the new pause or pointer source
 * where the kind carries one. A second test follows positions and a finger id through to the
 * report.
 */
#include "app/EventMapping.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace app {
namespace {

using Kind = GameAction::Kind;
using Source = PointerReport::Source;

// SDL_Event is a union, so the builders set the type here and then fill only the member that goes
// with it.
SDL_Event ofType(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    return event;
}

SDL_Event key(SDL_Keycode sym, bool repeat = false) {
    SDL_Event event = ofType(SDL_KEYDOWN);
    event.key.keysym.sym = sym;
    // SDL sets repeat on the presses it sends while a key is held; without telling them apart,
    // holding F11 would flip fullscreen over and over.
    event.key.repeat = repeat;
    return event;
}

SDL_Event window(SDL_WindowEventID what) {
    SDL_Event event = ofType(SDL_WINDOWEVENT);
    event.window.event = static_cast<Uint8>(what);
    return event;
}

// The parameter which is the mouse button, while event.button.which is the device;
// SDL_TOUCH_MOUSEID there marks a mouse event SDL made from a touch.
SDL_Event button(Uint32 type, Uint8 which = SDL_BUTTON_LEFT, Uint32 mouse = 0) {
    SDL_Event event = ofType(type);
    event.button.button = which;
    event.button.which = mouse;
    event.button.x = 12;
    event.button.y = 34;
    return event;
}

SDL_Event motion(Uint32 mouse = 0) {
    SDL_Event event = ofType(SDL_MOUSEMOTION);
    event.motion.which = mouse;
    event.motion.x = 56;
    event.motion.y = 78;
    return event;
}

SDL_Event finger(Uint32 type) {
    SDL_Event event = ofType(type);
    event.tfinger.fingerId = 7;
    // SDL gives finger positions as fractions of the window, from 0 to 1, where mouse events carry
    // window coordinates.
    event.tfinger.x = 0.25f;
    event.tfinger.y = 0.5f;
    return event;
}

TEST(EventMappingTest, EachEventAsksWhatTheGameInItsStateTakesItFor) {
    constexpr auto none = Pause::None;
    constexpr auto player = Pause::Player;
    constexpr auto focus = Pause::Focus;
    const struct {
        const char* what;
        SDL_Event event;
        // The two pauses differ in what lifts them: regaining focus ends a Focus pause but leaves
        // a Player one. Losing focus during a Player pause therefore yields None, as turning it
        // into Focus would let the game resume by itself.
        Pause pause;
        // A scripted run ignores lost focus, so it keeps going with its window in the background.
        bool scripted;
        // In the player's pause a click or tap resumes on release, and the press yields None. Had
        // the press resumed, the release after it would reach the game as a pointer report.
        Kind kind;
        Pause to = Pause::None;            // for SetPause
        std::optional<Source> source = {}; // for Pointer
    } cases[] = {
        {"quit", ofType(SDL_QUIT), none, false, Kind::Quit},
        {"F11", key(SDLK_F11), none, false, Kind::ToggleFullscreen},
        {"F11 held down", key(SDLK_F11, true), none, false, Kind::None},
        {"F9", key(SDLK_F9), none, false, Kind::SaveInput},
        {"F9 in the player's pause", key(SDLK_F9), player, false, Kind::SaveInput},
        {"F9 held down", key(SDLK_F9, true), none, false, Kind::None},
        {"another key", key(SDLK_SPACE), none, false, Kind::None},
        {"Escape in play", key(SDLK_ESCAPE), none, false, Kind::SetPause, player},
        {"Escape in the player's pause", key(SDLK_ESCAPE), player, false, Kind::SetPause, none},
        {"Escape in a pause for focus", key(SDLK_ESCAPE), focus, false, Kind::SetPause, none},
        {"focus lost", window(SDL_WINDOWEVENT_FOCUS_LOST), none, false, Kind::SetPause, focus},
        {"minimised", window(SDL_WINDOWEVENT_MINIMIZED), none, false, Kind::SetPause, focus},
        {"focus lost by a check", window(SDL_WINDOWEVENT_FOCUS_LOST), none, true, Kind::None},
        {"focus lost in the player's pause", window(SDL_WINDOWEVENT_FOCUS_LOST), player, false, Kind::None},
        {"focus back", window(SDL_WINDOWEVENT_FOCUS_GAINED), focus, false, Kind::SetPause, none},
        {"restored", window(SDL_WINDOWEVENT_RESTORED), focus, false, Kind::SetPause, none},
        {"focus back in the player's pause", window(SDL_WINDOWEVENT_FOCUS_GAINED), player, false, Kind::None},
        {"resized", window(SDL_WINDOWEVENT_SIZE_CHANGED), player, false, Kind::Resized},
        {"uncovered", window(SDL_WINDOWEVENT_EXPOSED), focus, false, Kind::Redraw},
        {"moved", window(SDL_WINDOWEVENT_MOVED), none, false, Kind::None},
        {"left press", button(SDL_MOUSEBUTTONDOWN), none, false, Kind::Pointer, none, Source::MouseDown},
        {"left release", button(SDL_MOUSEBUTTONUP), none, false, Kind::Pointer, none, Source::MouseUp},
        {"right press", button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT), none, false, Kind::None},
        {"press made from a touch", button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), none,
         false, Kind::None},
        {"press in the player's pause", button(SDL_MOUSEBUTTONDOWN), player, false, Kind::None},
        {"click in the player's pause", button(SDL_MOUSEBUTTONUP), player, false, Kind::SetPause, none},
        {"mouse moved in the player's pause", motion(), player, false, Kind::None},
        {"click in a pause for focus", button(SDL_MOUSEBUTTONUP), focus, false, Kind::Pointer, none,
         Source::MouseUp},
        {"mouse moved", motion(), none, false, Kind::Pointer, none, Source::MouseMotion},
        {"move made from a touch", motion(SDL_TOUCH_MOUSEID), none, false, Kind::None},
        {"finger down", finger(SDL_FINGERDOWN), none, false, Kind::Pointer, none, Source::FingerDown},
        {"finger moved", finger(SDL_FINGERMOTION), none, false, Kind::Pointer, none, Source::FingerMotion},
        {"finger up", finger(SDL_FINGERUP), none, false, Kind::Pointer, none, Source::FingerUp},
        {"finger down in the player's pause", finger(SDL_FINGERDOWN), player, false, Kind::None},
        {"finger moved in the player's pause", finger(SDL_FINGERMOTION), player, false, Kind::None},
        {"finger up in the player's pause", finger(SDL_FINGERUP), player, false, Kind::SetPause, none},
        {"anything else", ofType(SDL_CLIPBOARDUPDATE), none, false, Kind::None},
    };
    for (const auto& c : cases) {
        const GameAction action = actionFor(c.event, c.pause, c.scripted);
        EXPECT_EQ(action.kind, c.kind) << c.what;
        // The new pause is compared only for SetPause, so the other kinds leave it unchecked.
        if (c.kind == Kind::SetPause) {
            EXPECT_EQ(action.pause, c.to) << c.what;
        }
        if (c.source) {
            EXPECT_EQ(action.pointer.source, *c.source) << c.what;
        }
    }
}

TEST(EventMappingTest, PointerReportsKeepWhereTheyHappenedAndWhichFinger) {
    const GameAction click = actionFor(button(SDL_MOUSEBUTTONDOWN), Pause::None, false);
    EXPECT_EQ(click.pointer.position, glm::vec2(12, 34));
    EXPECT_EQ(actionFor(motion(), Pause::None, false).pointer.position, glm::vec2(56, 78));
    const GameAction touch = actionFor(finger(SDL_FINGERMOTION), Pause::None, false);
    // The fractions come through unscaled, so whoever reads a position needs the source to know
    // its unit.
    EXPECT_EQ(touch.pointer.position, glm::vec2(0.25f, 0.5f));
    EXPECT_EQ(touch.pointer.finger, 7);
}

} // namespace
} // namespace app
