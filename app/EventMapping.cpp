#include "app/EventMapping.hpp"

#include <optional>

namespace app {

namespace {

using Kind = GameAction::Kind;
using Source = PointerReport::Source;
using engine::Key;

GameAction pointer(Source source, glm::vec2 position, std::int64_t finger = 0) {
    return {Kind::Pointer, Key::Escape, {source, position, finger}};
}

GameAction only(Kind kind) {
    return {kind, Key::Escape, {}};
}

std::optional<Key> gameKey(const SDL_Keysym& key) {
    switch (key.sym) {
    case SDLK_ESCAPE:
        return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Enter;
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_TAB:
        return (key.mod & KMOD_SHIFT) != 0 ? Key::BackTab : Key::Tab;
    case SDLK_UP:
        return Key::Up;
    case SDLK_DOWN:
        return Key::Down;
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_F9:
        return Key::F9;
    default:
        return std::nullopt;
    }
}

GameAction windowAction(const SDL_WindowEvent& event, bool away, bool scripted) {
    switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
        return !away && !scripted ? only(Kind::Away) : GameAction{};
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED:
        return away ? only(Kind::Back) : GameAction{};
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        return only(Kind::Resized);
    case SDL_WINDOWEVENT_EXPOSED:
        return only(Kind::Redraw);
    default:
        return {};
    }
}

} // namespace

GameAction actionFor(const SDL_Event& event, bool away, bool scripted) {
    switch (event.type) {
    case SDL_QUIT:
        return only(Kind::Quit);
    case SDL_KEYDOWN:
        if (event.key.repeat)
            return {};
        if (event.key.keysym.sym == SDLK_F11)
            return only(Kind::ToggleFullscreen);
        if (event.key.keysym.sym == SDLK_q && (event.key.keysym.mod & KMOD_CTRL) != 0)
            return only(Kind::Quit);
        if (const std::optional<Key> key = gameKey(event.key.keysym))
            return {Kind::Key, *key, {}};
        return {};
    case SDL_WINDOWEVENT:
        return windowAction(event.window, away, scripted);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
            return {};
        return pointer(event.type == SDL_MOUSEBUTTONDOWN ? Source::MouseDown : Source::MouseUp,
                       {event.button.x, event.button.y});
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID)
            return {};
        return pointer(Source::MouseMotion, {event.motion.x, event.motion.y});
    case SDL_FINGERDOWN:
        return pointer(Source::FingerDown, {event.tfinger.x, event.tfinger.y}, event.tfinger.fingerId);
    case SDL_FINGERMOTION:
        return pointer(Source::FingerMotion, {event.tfinger.x, event.tfinger.y}, event.tfinger.fingerId);
    case SDL_FINGERUP:
        return pointer(Source::FingerUp, {event.tfinger.x, event.tfinger.y}, event.tfinger.fingerId);
    default:
        return {};
    }
}

} // namespace app
