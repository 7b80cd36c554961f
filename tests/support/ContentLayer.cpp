/*
 * Builds a content folder out of symbolic links and swaps single files in it. Only the linked
 * folders on the way to a changed file become real ones; their other entries stay links.
 */
#include "tests/support/ContentLayer.hpp"

#include <fstream>

namespace testing_support {

namespace fs = std::filesystem;

namespace {

// Targets are made absolute because a relative one would be resolved from the link's own folder.
void linkEntries(const fs::path& real, const fs::path& into) {
    fs::create_directories(into);
    for (const auto& entry : fs::directory_iterator(real))
        fs::create_symlink(fs::absolute(entry.path()), into / entry.path().filename());
}

} // namespace

void linkRealContent(const fs::path& root) {
    linkEntries(VREL_TEST_CONTENT_DIR, root);
}

void replaceContentFile(const fs::path& root, const fs::path& relative,
                        const std::optional<std::string>& text) {
    fs::path at = root;
    for (auto part = relative.begin(); std::next(part) != relative.end(); ++part) {
        at /= *part;
        if (!fs::is_symlink(at))
            continue;
        const fs::path real = fs::read_symlink(at);
        fs::remove(at);
        linkEntries(real, at);
    }
    // The link must go first: writing through it would change the real file.
    fs::remove(root / relative);
    if (text)
        std::ofstream(root / relative, std::ios::binary) << *text;
}

} // namespace testing_support
