#include "sim/LevelsOverlay.hpp"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

namespace sim {

namespace fs = std::filesystem;

namespace {

fs::path makeTempFolder() {
    std::string pattern = (fs::temp_directory_path() / "vrel-sim-content-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw fs::filesystem_error("cannot make a temp content folder", fs::path(pattern),
                                   std::error_code(errno, std::generic_category()));
    return pattern;
}

} // namespace

LevelsOverlay::LevelsOverlay(const fs::path& content, const fs::path& levels) : root_(makeTempFolder()) {
    try {
        for (const fs::directory_entry& entry : fs::directory_iterator(content)) {
            const fs::path name = entry.path().filename();
            if (name != "Levels")
                fs::create_symlink(fs::absolute(entry.path()), root_ / name);
        }
        fs::create_directory_symlink(fs::absolute(levels), root_ / "Levels");
    } catch (...) {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
        throw;
    }
}

LevelsOverlay::~LevelsOverlay() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

} // namespace sim
