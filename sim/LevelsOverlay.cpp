/*
 * Builds a temp folder of symbolic links that stands for a content folder with its levels swapped,
 * and removes it on destruction, on a failed construction or on a signal. The signal path reaches
 * the newest overlay through one atomic pointer and uses only text prepared beforehand.
 */
#include "sim/LevelsOverlay.hpp"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <system_error>
#include <utility>

namespace sim {

namespace fs = std::filesystem;

namespace {

// The overlay a signal handler removes; lock-free, so the handler may read it.
std::atomic<const LevelsOverlay*> liveOverlay{nullptr};
// A lock could hang the handler, which may have interrupted the very thread holding it.
static_assert(std::atomic<const LevelsOverlay*>::is_always_lock_free);

fs::path makeTempFolder() {
    // mkdtemp replaces the six X's in place, so the string holds the real path afterwards.
    std::string pattern = (fs::temp_directory_path() / "vrel-sim-content-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw fs::filesystem_error("cannot make a temp content folder", fs::path(pattern),
                                   std::error_code(errno, std::generic_category()));
    return pattern;
}

} // namespace

LevelsOverlay::LevelsOverlay(const fs::path& content, const fs::path& levels)
    : root_(makeTempFolder()), rootText_(root_.string()) {
    try {
        std::vector<std::pair<fs::path, fs::path>> targetsAndLinks;
        for (const fs::directory_entry& entry : fs::directory_iterator(content)) {
            const fs::path name = entry.path().filename();
            if (name != "Levels")
                targetsAndLinks.emplace_back(fs::absolute(entry.path()), root_ / name);
        }
        targetsAndLinks.emplace_back(fs::absolute(levels), root_ / "Levels");
        for (const auto& [target, link] : targetsAndLinks)
            links_.push_back(link.string());
        // Published once links_ is complete, since a signal may come at any point from here on.
        // Unlinking a link not yet made just fails.
        liveOverlay.store(this);
        for (const auto& [target, link] : targetsAndLinks)
            fs::create_symlink(target, link);
    } catch (...) {
        // The destructor does not run for a constructor that throws, so the folder is removed
        // here.
        std::error_code ignored;
        fs::remove_all(root_, ignored);
        const LevelsOverlay* self = this;
        liveOverlay.compare_exchange_strong(self, nullptr);
        throw;
    }
}

LevelsOverlay::~LevelsOverlay() {
    // Removed before it stops being live, so a signal in between finds nothing left to do.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
    // Cleared only if this overlay is still the live one; a newer one stays registered. The
    // exchange overwrites its first argument on failure, hence the copy.
    const LevelsOverlay* self = this;
    liveOverlay.compare_exchange_strong(self, nullptr);
}

void LevelsOverlay::removeLiveOverlayAndReraise(int signal) {
    // Only async-signal-safe calls here: unlink, rmdir, signal, raise.
    if (const LevelsOverlay* overlay = liveOverlay.exchange(nullptr)) {
        // The links go first because rmdir removes only an empty folder.
        for (const std::string& link : overlay->links_)
            unlink(link.c_str());
        rmdir(overlay->rootText_.c_str());
    }
    // With the default action back, the raised signal ends the program once this handler returns
    // and unblocks it.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void LevelsOverlay::removeOnSignals() {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        struct sigaction action = {};
        // Passing no new action only reads the current one.
        if (sigaction(signal, nullptr, &action) != 0 || action.sa_handler == SIG_IGN)
            continue;
        action.sa_handler = &LevelsOverlay::removeLiveOverlayAndReraise;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;
        sigaction(signal, &action, nullptr);
    }
}

} // namespace sim
