#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace sim {

// A content folder whose level files come from another folder: a fresh temp folder holding a link
// to every entry of the real content except "Levels", which links to the other folder. The engine
// then reads everything through one root, unchanged. Removed with the object (links only, never
// what they point at).
class LevelsOverlay {
public:
    // Throws std::filesystem::filesystem_error when the temp folder or a link cannot be made.
    LevelsOverlay(const std::filesystem::path& content, const std::filesystem::path& levels);
    ~LevelsOverlay();
    LevelsOverlay(const LevelsOverlay&) = delete;
    LevelsOverlay& operator=(const LevelsOverlay&) = delete;

    const std::filesystem::path& root() const { return root_; }

    // From now on SIGINT, SIGTERM, SIGHUP and SIGPIPE first remove the newest live overlay's folder,
    // then end the program as the signal would have. A signal the program started out ignoring
    // stays ignored.
    static void removeOnSignals();

private:
    static void removeLiveOverlayAndReraise(int signal);

    std::filesystem::path root_;
    // Spelled out before any link is made, so a signal handler can remove them without allocating.
    std::vector<std::string> links_;
    std::string rootText_;
};

} // namespace sim
