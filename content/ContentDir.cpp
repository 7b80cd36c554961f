/*
 * Builds an ordered list of candidate folders and settles on the first that holds the first level
 * file. Each candidate carries the reason it was considered, which goes to the debug log when it
 * wins and into the error text when none does. The one-argument form only supplies the places of
 * the running program.
 */
#include "content/ContentDir.hpp"

#include <spdlog/spdlog.h>

#include <fstream>
#include <string>
#include <vector>

namespace content {

namespace fs = std::filesystem;

namespace {

struct Place {
    fs::path dir;
    std::string why;
};

bool holdsContent(const fs::path& dir) {
    std::error_code ec;
    // An empty path must be refused first: joined with Levels/1.txt it would be looked up in the
    // working directory.
    return !dir.empty() && fs::is_regular_file(dir / "Levels" / "1.txt", ec);
}

// The marker's first line, or nothing when there is no marker (the program is not in the build tree).
fs::path markedContent(const fs::path& marker) {
    std::ifstream in(marker);
    std::string line;
    if (!in || !std::getline(in, line))
        return {};
    return line;
}

} // namespace

ContentLookup findContentDir(const fs::path& override, const ContentPlaces& places) {
    // No test for Levels/1.txt here, so a wrong override comes back without an error.
    if (!override.empty())
        return {override, {}};
    std::vector<Place> tried;
    if (!places.executable.empty()) {
        const fs::path bin = places.executable.parent_path();
        // A program at /opt/vrel/bin/game gives /opt/vrel/share/vrel/content.
        tried.push_back({bin.parent_path() / "share" / "vrel" / "content", "installed beside the program"});
        const fs::path marker = bin / buildTreeMarker;
        // An empty first line counts as no marker.
        if (const fs::path built = markedContent(marker); !built.empty())
            tried.push_back({built, "the build tree's, named by " + marker.string()});
    }
    if (!places.configured.empty())
        tried.push_back({places.configured, "where the game was set up to be installed"});
    for (const Place& place : tried)
        if (holdsContent(place.dir)) {
            spdlog::debug("Content from {} ({})", place.dir.string(), place.why);
            return {place.dir, {}};
        }
    std::string error = "no game content (a folder with Levels/1.txt) in any of these places:";
    for (const Place& place : tried)
        error += "\n  " + place.dir.string() + " (" + place.why + ")";
    if (places.executable.empty())
        error += "\n  (the program's own location could not be read from /proc/self/exe)";
    error += "\nReinstall the game or point --content at its content folder";
    return {{}, error};
}

ContentLookup findContentDir(const fs::path& override) {
    std::error_code ec;
    const fs::path executable = fs::read_symlink("/proc/self/exe", ec);
    // A failed link read passes an empty path, which drops the install and build tree candidates.
    return findContentDir(override, {ec ? fs::path() : executable, VREL_INSTALL_CONTENT_DIR});
}

} // namespace content
