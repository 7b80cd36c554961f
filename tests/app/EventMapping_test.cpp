#include "app/EventMapping.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace app {
namespace {

using Kind = GameAction::Kind;
using Source = PointerReport::Source;

SDL_Event ofType(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    return event;
}

SDL_Event key(SDL_Keycode sym, bool repeat = false, Uint16 mod = KMOD_NONE) {
    SDL_Event event = ofType(SDL_KEYDOWN);
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    event.key.repeat = repeat;
    return event;
}

SDL_Event window(SDL_WindowEventID what) {
    SDL_Event event = ofType(SDL_WINDOWEVENT);
    event.window.event = static_cast<Uint8>(what);
    return event;
}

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
    event.tfinger.x = 0.25f;
    event.tfinger.y = 0.5f;
    return event;
}

TEST(EventMappingTest, EachEventAsksWhatTheGameInItsStateTakesItFor) {
    using engine::Key;
    const struct {
        const char* what;
        SDL_Event event;
        bool away;
        bool scripted;
        Kind kind;
        std::optional<Key> key = {};       // for Key
        std::optional<Source> source = {}; // for Pointer
    } cases[] = {
        {"quit", ofType(SDL_QUIT), false, false, Kind::Quit},
        {"Ctrl+Q", key(SDLK_q, false, KMOD_LCTRL), false, false, Kind::Quit},
        {"Q alone", key(SDLK_q), false, false, Kind::None},
        {"F11", key(SDLK_F11), false, false, Kind::ToggleFullscreen},
        {"F11 held down", key(SDLK_F11, true), false, false, Kind::None},
        {"a key the game does not know", key(SDLK_a), false, false, Kind::None},
        {"Escape", key(SDLK_ESCAPE), false, false, Kind::Key, Key::Escape},
        {"Escape held down", key(SDLK_ESCAPE, true), false, false, Kind::None},
        {"Return", key(SDLK_RETURN), false, false, Kind::Key, Key::Enter},
        {"keypad Enter", key(SDLK_KP_ENTER), false, false, Kind::Key, Key::Enter},
        {"Space", key(SDLK_SPACE), false, false, Kind::Key, Key::Space},
        {"Tab", key(SDLK_TAB), false, false, Kind::Key, Key::Tab},
        {"Shift+Tab", key(SDLK_TAB, false, KMOD_LSHIFT), false, false, Kind::Key, Key::BackTab},
        {"up", key(SDLK_UP), false, false, Kind::Key, Key::Up},
        {"down", key(SDLK_DOWN), false, false, Kind::Key, Key::Down},
        {"left", key(SDLK_LEFT), false, false, Kind::Key, Key::Left},
        {"right", key(SDLK_RIGHT), false, false, Kind::Key, Key::Right},
        {"F9", key(SDLK_F9), false, false, Kind::Key, Key::F9},
        {"focus lost", window(SDL_WINDOWEVENT_FOCUS_LOST), false, false, Kind::Away},
        {"minimised", window(SDL_WINDOWEVENT_MINIMIZED), false, false, Kind::Away},
        {"focus lost by a check", window(SDL_WINDOWEVENT_FOCUS_LOST), false, true, Kind::None},
        {"focus lost again while away", window(SDL_WINDOWEVENT_FOCUS_LOST), true, false, Kind::None},
        {"focus back", window(SDL_WINDOWEVENT_FOCUS_GAINED), true, false, Kind::Back},
        {"restored", window(SDL_WINDOWEVENT_RESTORED), true, false, Kind::Back},
        {"focus gained while never away", window(SDL_WINDOWEVENT_FOCUS_GAINED), false, false, Kind::None},
        {"resized", window(SDL_WINDOWEVENT_SIZE_CHANGED), true, false, Kind::Resized},
        {"uncovered", window(SDL_WINDOWEVENT_EXPOSED), true, false, Kind::Redraw},
        {"moved", window(SDL_WINDOWEVENT_MOVED), false, false, Kind::None},
        {"left press", button(SDL_MOUSEBUTTONDOWN), false, false, Kind::Pointer, {}, Source::MouseDown},
        {"left release", button(SDL_MOUSEBUTTONUP), false, false, Kind::Pointer, {}, Source::MouseUp},
        {"right press", button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT), false, false, Kind::None},
        {"press made from a touch", button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), false,
         false, Kind::None},
        {"mouse moved", motion(), false, false, Kind::Pointer, {}, Source::MouseMotion},
        {"move made from a touch", motion(SDL_TOUCH_MOUSEID), false, false, Kind::None},
        {"finger down", finger(SDL_FINGERDOWN), false, false, Kind::Pointer, {}, Source::FingerDown},
        {"finger moved", finger(SDL_FINGERMOTION), false, false, Kind::Pointer, {}, Source::FingerMotion},
        {"finger up", finger(SDL_FINGERUP), false, false, Kind::Pointer, {}, Source::FingerUp},
        {"anything else", ofType(SDL_CLIPBOARDUPDATE), false, false, Kind::None},
    };
    for (const auto& c : cases) {
        const GameAction action = actionFor(c.event, c.away, c.scripted);
        EXPECT_EQ(action.kind, c.kind) << c.what;
        if (c.key) {
            EXPECT_EQ(action.key, *c.key) << c.what;
        }
        if (c.source) {
            EXPECT_EQ(action.pointer.source, *c.source) << c.what;
        }
    }
}

TEST(EventMappingTest, PointerReportsKeepWhereTheyHappenedAndWhichFinger) {
    const GameAction click = actionFor(button(SDL_MOUSEBUTTONDOWN), false, false);
    EXPECT_EQ(click.pointer.position, glm::vec2(12, 34));
    EXPECT_EQ(actionFor(motion(), false, false).pointer.position, glm::vec2(56, 78));
    const GameAction touch = actionFor(finger(SDL_FINGERMOTION), false, false);
    EXPECT_EQ(touch.pointer.position, glm::vec2(0.25f, 0.5f));
    EXPECT_EQ(touch.pointer.finger, 7);
}

} // namespace
} // namespace app
