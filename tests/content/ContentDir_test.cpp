/*
 * Checks how content::findContentDir chooses the folder levels are read from, by laying out real
 * directory trees and asking it for an answer. A Layout turns one temporary directory into paths;
 * a test first creates the places it wants to exist and then calls find(). The expected order is
 * the installed folder near the program, the source content named by a marker, then the configured
 * prefix. The last test uses no Layout and looks up from the running test program.
 */
#include "content/ContentDir.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A moved install at root/prefix (bin/vrel, share/vrel/content), a source tree at root/source
// whose content a marker beside the program may name, and the prefix the build was set up for.
struct Layout {
    // These four only compute paths. A place exists for the lookup once makeContent or writeMarker
    // has run, and no test creates the program file itself.
    fs::path executable() const { return dir_.path() / "prefix" / "bin" / "vrel"; }
    fs::path installed() const { return dir_.path() / "prefix" / "share" / "vrel" / "content"; }
    fs::path built() const { return dir_.path() / "source" / "content"; }
    fs::path configured() const { return dir_.path() / "usr" / "share" / "vrel" / "content"; }

    static void makeContent(const fs::path& dir) {
        fs::create_directories(dir / "Levels");
        std::ofstream(dir / "Levels" / "1.txt") << "SIZE 5/5\n";
    }
    void writeMarker() const {
        fs::create_directories(executable().parent_path());
        // Written whether or not built() exists, so a case can name a folder without content. The
        // directory comes first because an ofstream creates no missing directories.
        std::ofstream(executable().parent_path() / content::buildTreeMarker) << built().string() << '\n';
    }
    content::ContentLookup find(const fs::path& override = {}) const {
        return content::findContentDir(override, {executable(), configured()});
    }

    testing_support::TempDir dir_;
};

class ContentDirTest : public testing::Test, protected Layout {};

TEST(ContentDir, TakesTheFirstPlaceThatHoldsTheContent) {
    // The values index expected[] below, so both must keep the same order: Built is 1 and picks
    // layout.built().
    enum Winner { Installed, Built, Configured };
    const struct {
        const char* name;
        bool installed, marker, builtContent, configured;
        Winner expected;
    } cases[] = {
        {"an install wins over the build tree and the prefix", true, true, true, true, Installed},
        {"a moved install is found around the program alone", true, false, false, false, Installed},
        {"the build tree wins over the prefix", false, true, true, true, Built},
        {"a marker naming no content is passed over", false, true, false, true, Configured},
        {"without a marker the source content is never read", false, false, true, true, Configured},
    };
    for (const auto& c : cases) {
        Layout layout; // each case on a tree of its own
        if (c.installed)
            Layout::makeContent(layout.installed());
        if (c.marker)
            layout.writeMarker();
        if (c.builtContent)
            Layout::makeContent(layout.built());
        if (c.configured)
            Layout::makeContent(layout.configured());
        const fs::path expected[] = {layout.installed(), layout.built(), layout.configured()};
        const content::ContentLookup found = layout.find();
        EXPECT_EQ(found.dir, expected[c.expected]) << c.name << ": " << found.error;
        EXPECT_TRUE(found.error.empty()) << c.name;
    }
}

TEST_F(ContentDirTest, AFolderWithoutLevelOneIsNoContent) {
    fs::create_directories(installed() / "Levels");
    // Levels exists and so does another content file, but Levels/1.txt is missing, and that alone
    // must send the lookup on to the prefix.
    std::ofstream(installed() / "enemies.json") << "{}";
    makeContent(configured());
    EXPECT_EQ(find().dir, configured());
}

TEST_F(ContentDirTest, AnOverrideIsTakenAsItIsEvenWhenEmpty) {
    makeContent(installed());
    // Installed content is present, so getting this path back shows that the override is neither
    // checked nor replaced by a fallback.
    const content::ContentLookup found = find("/no/such/content");
    EXPECT_EQ(found.dir, "/no/such/content");
    EXPECT_TRUE(found.error.empty());
}

TEST_F(ContentDirTest, NoContentNamesEveryPlaceTriedInOrder) {
    writeMarker();
    const content::ContentLookup found = find();
    EXPECT_TRUE(found.dir.empty());
    // The trailing " (" ties the match to the end of the path, so a longer path beginning with the
    // same text does not count.
    const auto at = [&](const fs::path& place) { return found.error.find(place.string() + " ("); };
    ASSERT_NE(at(installed()), std::string::npos) << found.error;
    ASSERT_NE(at(built()), std::string::npos) << found.error;
    ASSERT_NE(at(configured()), std::string::npos) << found.error;
    EXPECT_LT(at(installed()), at(built()));
    EXPECT_LT(at(built()), at(configured()));
    EXPECT_NE(found.error.find("--content"), std::string::npos) << found.error;
}

TEST_F(ContentDirTest, AnUnknownProgramPathLeavesOnlyThePrefix) {
    // With an empty program path neither the install nor the marker can be located, which leaves
    // the prefix.
    const content::ContentLookup missing = content::findContentDir({}, {{}, configured()});
    EXPECT_TRUE(missing.dir.empty());
    EXPECT_NE(missing.error.find("/proc/self/exe"), std::string::npos) << missing.error;
    makeContent(configured());
    EXPECT_EQ(content::findContentDir({}, {{}, configured()}).dir, configured());
}

// The test programs are built beside the marker the build writes, as the game and the simulator are.
TEST(ContentDir, ProgramsInTheBuildTreeReadTheSourceContent) {
    const content::ContentLookup found = content::findContentDir({});
    ASSERT_TRUE(found.error.empty()) << found.error;
    // The marker and the compiled-in path may spell one folder differently, for example through a
    // symbolic link, so both are made canonical.
    EXPECT_EQ(fs::weakly_canonical(found.dir), fs::weakly_canonical(VREL_TEST_CONTENT_DIR));
}

} // namespace
