/*
 * Round-trips a window's size and fullscreen flag through a file, and checks what saving and
 * loading report when that goes wrong. A load answers with a state, with a problem text, or with
 * neither when there is no file. A save returns whether it worked and puts its message in the
 * caller's string. The tests share nothing, since each case works in a temporary folder of its
 * own.
 */
#include "app/WindowState.hpp"

#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace app {
namespace {

// The stream is a temporary, so the file is flushed and closed before the next statement loads it.
// Binary mode keeps the bytes exactly as given.
void write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

std::string read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(WindowStateTest, RoundTripsThroughTheFile) {
    testing_support::TempDir dir;
    // Nothing here creates "nested", so the save has to make the parent folder itself.
    const auto file = dir.path() / "nested" / "window.json";
    std::string problem;
    ASSERT_TRUE(saveWindowState(file, {720, 1280, true}, problem)) << problem;
    const LoadedWindowState loaded = loadWindowState(file);
    ASSERT_TRUE(loaded.state);
    EXPECT_EQ(*loaded.state, (WindowState{720, 1280, true}));
    EXPECT_TRUE(loaded.problem.empty());
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
}

TEST(WindowStateTest, NoFileIsNoProblem) {
    testing_support::TempDir dir;
    const LoadedWindowState loaded = loadWindowState(dir.path() / "window.json");
    EXPECT_FALSE(loaded.state);
    EXPECT_TRUE(loaded.problem.empty());
}

TEST(WindowStateTest, UnusableFilesAreNamedAndLeftAsTheyWere) {
    // Each row pairs a file's text with words its problem message must contain; a width of 20, for
    // example, must bring up the lower bound of 120.
    const struct {
        const char* text;
        const char* mentions;
    } cases[] = {
        {"{\"width\": 720, \"height\":", "not a JSON object"},
        {"[720, 1280]", "not a JSON object"},
        {"{\"width\": 720}", "\"height\""},
        {"{\"width\": 20, \"height\": 1280}", "from 120"},
        {"{\"width\": 720.5, \"height\": 1280}", "whole numbers"},
        {"{\"width\": 720, \"height\": 1280, \"fullscreen\": \"yes\"}", "\"fullscreen\""},
    };
    for (const auto& c : cases) {
        testing_support::TempDir dir;
        const auto file = dir.path() / "window.json";
        write(file, c.text);
        const LoadedWindowState loaded = loadWindowState(file);
        EXPECT_FALSE(loaded.state) << c.text;
        EXPECT_NE(loaded.problem.find(c.mentions), std::string::npos) << loaded.problem;
        EXPECT_NE(loaded.problem.find(file.string()), std::string::npos) << loaded.problem;
        EXPECT_EQ(read(file), c.text);
    }
}

TEST(WindowStateTest, SavingReplacesACorruptFile) {
    testing_support::TempDir dir;
    const auto file = dir.path() / "window.json";
    write(file, "garbage");
    std::string problem;
    ASSERT_TRUE(saveWindowState(file, {540, 960, false}, problem));
    EXPECT_EQ(*loadWindowState(file).state, (WindowState{540, 960, false}));
}

TEST(WindowStateTest, AnUnwritablePlaceGivesAMessage) {
    testing_support::TempDir dir;
    // A plain file in the parent folder's place makes the save fail whatever the user's
    // permissions.
    write(dir.path() / "blocker", "a file where a folder should be");
    std::string problem;
    EXPECT_FALSE(saveWindowState(dir.path() / "blocker" / "window.json", {540, 960, false}, problem));
    EXPECT_NE(problem.find("window.json"), std::string::npos);
}

} // namespace
} // namespace app
