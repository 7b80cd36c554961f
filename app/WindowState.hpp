#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace app {

// The window's size (in window coordinates) and fullscreen state, remembered between runs in a
// small JSON file of the data directory.
struct WindowState {
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    friend bool operator==(const WindowState&, const WindowState&) = default;
};

struct LoadedWindowState {
    std::optional<WindowState> state; // none: no file, or one that could not be used
    std::string problem;              // why a file that exists was not used
};

inline constexpr int minimumWindowSide = 120;
inline constexpr int maximumWindowSide = 16384;

LoadedWindowState loadWindowState(const std::filesystem::path& file);
// Writes through a temporary file renamed over the old one, so a crash never leaves half a file.
// Returns false with a message when the file could not be written.
bool saveWindowState(const std::filesystem::path& file, const WindowState& state, std::string& problem);

} // namespace app
