#pragma once

#include "app/ShaderProgram.hpp"
#include "app/WindowState.hpp"

#include <glm/glm.hpp>

#include <string>

struct SDL_Window;

namespace app {

// The game window and its GL context: resizable, aware of high-DPI screens, desktop GL 3.3 core
// where available and GLES 3.0 otherwise.
class Window {
public:
    // Throws std::runtime_error with SDL's reason when no window or context can be had.
    explicit Window(const WindowState& state);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    glm::ivec2 windowSize() const;
    glm::ivec2 drawableSize() const;
    GlslDialect dialect() const { return dialect_; }
    const std::string& rendererName() const { return renderer_; }

    bool isFullscreen() const;
    void setFullscreen(bool fullscreen);
    // The state to remember: the windowed size even while fullscreen.
    WindowState state() const;
    void noteResized();

    void swap();
    SDL_Window* handle() const { return window_; }

    // Default size of a first start: portrait, as tall as fits comfortably on the display.
    static WindowState defaultState();

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    GlslDialect dialect_ = GlslDialect::Desktop330;
    std::string renderer_;
    glm::ivec2 windowedSize_{540, 960};
};

} // namespace app
