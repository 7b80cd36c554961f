#pragma once

#include "engine/Recording.hpp"

#include <filesystem>
#include <optional>
#include <string>

namespace content {

// A recording read and found fit to re-run on this program and content, or why not: exit code 2
// for a file that cannot be read or is malformed (the message names the line), 1 for one made by
// another version, against other content, or holding only the end of a longer game.
struct LoadedReplay {
    std::optional<engine::Recording> recording;
    int exitCode = 0;
    std::string message;
};
LoadedReplay loadReplay(const std::filesystem::path& file, const std::filesystem::path& contentRoot);

// A fresh folder under the system's temp folder, removed with all it holds when this goes: a
// replay's or a benchmark's preferences live there, so neither touches the player's saves.
class ScratchFolder {
public:
    // Throws std::runtime_error when the folder cannot be made.
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace content
