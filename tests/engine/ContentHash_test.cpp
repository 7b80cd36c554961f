/*
 * Checks which changes to a content folder alter contentHash and which do not. Each test builds
 * the same small folder in a temporary place, hashes it, and compares with the hash after a
 * change, in another place or through links. Names and contents of levels and tracks count;
 * sounds, the build list and the folder's own location do not.
 */
#include "engine/ContentHash.hpp"

#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace engine {
namespace {

namespace fs = std::filesystem;

void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before a hash is taken. An existing file is overwritten.
    std::ofstream(file, std::ios::binary) << text;
}

// A small content folder: a level, a track, and what does not steer play.
void makeContent(const fs::path& root) {
    write(root / "Levels" / "1.txt", "1 1 1 1 1\n");
    write(root / "tracks" / "1.json", "{\"sections\": 3}");
    write(root / "audio" / "hit.wav", "RIFF....");
    write(root / "CMakeLists.txt", "vrel_glob(X content)");
}

TEST(ContentHashTest, TheSameFilesHashAlikeWhereverTheyLie) {
    testing_support::TempDir a;
    testing_support::TempDir b;
    makeContent(a.path());
    makeContent(b.path());
    EXPECT_EQ(contentHash(a.path()), contentHash(b.path()));
}

TEST(ContentHashTest, EveryChangeToWhatTheLogicReadsChangesIt) {
    testing_support::TempDir dir;
    makeContent(dir.path());
    const std::uint64_t before = contentHash(dir.path());
    const struct {
        const char* what;
        std::function<void(const fs::path&)> change;
    } cases[] = {
        {"a level edited", [](const fs::path& root) { write(root / "Levels" / "1.txt", "1 1 1 1 2\n"); }},
        {"a track added", [](const fs::path& root) { write(root / "tracks" / "2.json", "{}"); }},
        {"a file renamed",
         [](const fs::path& root) { fs::rename(root / "tracks" / "1.json", root / "tracks" / "3.json"); }},
    };
    for (const auto& c : cases) {
        // Each case works on a fresh copy, so changes do not add up. The check before the change
        // shows that copying alone keeps the hash.
        testing_support::TempDir copy;
        fs::copy(dir.path(), copy.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        ASSERT_EQ(contentHash(copy.path()), before) << c.what;
        c.change(copy.path());
        EXPECT_NE(contentHash(copy.path()), before) << c.what;
    }
}

TEST(ContentHashTest, SoundsAndTheBuildListDoNotCount) {
    testing_support::TempDir dir;
    makeContent(dir.path());
    const std::uint64_t before = contentHash(dir.path());
    write(dir.path() / "audio" / "hit.wav", "RIFF, recorded again");
    fs::remove(dir.path() / "CMakeLists.txt");
    EXPECT_EQ(contentHash(dir.path()), before);
}

TEST(ContentHashTest, AFolderOfLinksHashesAsWhatTheyPointAt) {
    testing_support::TempDir real;
    testing_support::TempDir links;
    makeContent(real.path());
    // Only the top entries are linked, so the levels and tracks lie behind links to folders. The
    // standard recursive iterator does not follow those by default, so the hash must ask for it.
    for (const auto& entry : fs::directory_iterator(real.path()))
        fs::create_symlink(entry.path(), links.path() / entry.path().filename());
    EXPECT_EQ(contentHash(links.path()), contentHash(real.path()));
}

} // namespace
} // namespace engine
