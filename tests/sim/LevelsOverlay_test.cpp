/*
 * Checks that an overlay gives one content tree whose Levels folder comes from a second place, and
 * that the tree is gone once the overlay is destroyed while both source folders keep their files.
 */
#include "sim/LevelsOverlay.hpp"

#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

std::string read(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(LevelsOverlay, ReadsLevelsFromTheOtherFolderAndEverythingElseFromTheContent) {
    testing_support::TempDir dir;
    const fs::path content = dir.path() / "content";
    const fs::path levels = dir.path() / "mine";
    fs::create_directories(content / "Levels");
    fs::create_directories(content / "tuning");
    fs::create_directories(levels);
    std::ofstream(content / "Levels" / "1.txt") << "shipped";
    std::ofstream(content / "tuning" / "board.json") << "{}";
    std::ofstream(levels / "1.txt") << "mine";

    // Declared outside the block and filled with a copy, so the path can still be checked after
    // the overlay's destructor has run.
    fs::path root;
    {
        sim::LevelsOverlay overlay(content, levels);
        root = overlay.root();
        EXPECT_EQ(read(root / "Levels" / "1.txt"), "mine");
        EXPECT_EQ(read(root / "tuning" / "board.json"), "{}");
    }
    EXPECT_FALSE(fs::exists(root));
    EXPECT_EQ(read(content / "Levels" / "1.txt"), "shipped");
    EXPECT_EQ(read(levels / "1.txt"), "mine");
}

} // namespace
