/*
 * Opens an SDL window with a GL context, trying desktop core 3.3 and then ES 3.0, and remembers
 * the shader dialect that fits the one that worked. The last windowed size is kept apart from the
 * live size: setFullscreen and noteResized update it, and state() reports it while the window is
 * fullscreen.
 */
#include "app/Window.hpp"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <stdexcept>

namespace app {

namespace {

// Must run before the window is created, since SDL chooses the pixel format then. The reset keeps
// settings of an earlier attempt from leaking into this one.
void requestContext(int major, int minor, int profile) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, profile);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

} // namespace

WindowState Window::defaultState() {
    WindowState state;
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
        // Whole-number arithmetic: 1080 usable rows give 950 by 534, and 1200 rows give 1056,
        // capped to 960 by 540. When the bounds cannot be had, the defaults of WindowState stand.
        const int height = std::clamp(usable.h * 88 / 100, minimumWindowSide, 960);
        state.height = height;
        state.width = height * 9 / 16;
    }
    return state;
}

Window::Window(const WindowState& state) : windowedSize_(state.width, state.height) {
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (state.fullscreen ? static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP) : 0u);
    struct Attempt {
        int major, minor, profile;
        GlslDialect dialect;
    };
    for (const Attempt& attempt : {Attempt{3, 3, SDL_GL_CONTEXT_PROFILE_CORE, GlslDialect::Desktop330},
                                   Attempt{3, 0, SDL_GL_CONTEXT_PROFILE_ES, GlslDialect::Es300}}) {
        requestContext(attempt.major, attempt.minor, attempt.profile);
        window_ = SDL_CreateWindow("Vrel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, state.width,
                                   state.height, flags);
        if (!window_)
            continue;
        context_ = SDL_GL_CreateContext(window_);
        if (context_) {
            dialect_ = attempt.dialect;
            break;
        }
        // The window was made for this attempt's attributes, so the next attempt needs a new one.
        // The null also tells the check after the loop that nothing was opened.
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (!window_)
        throw std::runtime_error(std::string("no window with OpenGL 3.3 or OpenGL ES 3.0 could be opened: ") +
                                 SDL_GetError());
    SDL_SetWindowMinimumSize(window_, 135, 240);
    // Adaptive vsync first (a late frame tears instead of halving the rate), then plain vsync; the
    // game paces itself as well, for displays where neither waits.
    if (SDL_GL_SetSwapInterval(-1) != 0)
        SDL_GL_SetSwapInterval(1);
    // Needs the current context that SDL_GL_CreateContext left behind. A null name is skipped
    // because a std::string cannot be built from it.
    if (const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER)))
        renderer_ = name;
}

Window::~Window() {
    // The context goes before the window it was created for.
    if (context_)
        SDL_GL_DeleteContext(context_);
    if (window_)
        SDL_DestroyWindow(window_);
}

glm::ivec2 Window::windowSize() const {
    glm::ivec2 size;
    SDL_GetWindowSize(window_, &size.x, &size.y);
    return size;
}

glm::ivec2 Window::drawableSize() const {
    glm::ivec2 size;
    SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
    return size;
}

bool Window::isFullscreen() const {
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains this bit, so one test covers both kinds of
    // fullscreen.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Window::setFullscreen(bool fullscreen) {
    if (fullscreen == isFullscreen())
        return;
    // Read before the switch, as afterwards the window would report its fullscreen size.
    if (fullscreen)
        windowedSize_ = windowSize();
    SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Window::noteResized() {
    // A resize event caused by going fullscreen must not replace the remembered size.
    if (!isFullscreen())
        windowedSize_ = windowSize();
}

WindowState Window::state() const {
    // The clamp keeps both sides within the range that loadWindowState accepts, so a saved state
    // can be loaded again.
    const glm::ivec2 size = isFullscreen() ? windowedSize_ : windowSize();
    return {std::clamp(size.x, minimumWindowSide, maximumWindowSide),
            std::clamp(size.y, minimumWindowSide, maximumWindowSide), isFullscreen()};
}

void Window::swap() {
    SDL_GL_SwapWindow(window_);
}

} // namespace app
