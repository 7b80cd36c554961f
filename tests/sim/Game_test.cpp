/*
 * Runs the simulated game on a temporary folder and checks what it leaves there and what it
 * records. The fixture supplies the folder and the setup; a test builds a game, advances it with
 * frame and reads the files back. Destroying a game also saves its preferences, so some tests use
 * an inner block to choose when that happens.
 */
#include "sim/Game.hpp"

#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// The file is read anew on each call. With false as the last argument, text that cannot be parsed
// gives a discarded value instead of a parse exception.
nlohmann::json onDisk(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

class SimGame : public testing::Test {
protected:
    testing_support::TempDir dir;
    fs::path prefsFile() const { return dir.path() / "prefs.json"; }
    sim::Game::Setup setup(std::vector<std::pair<std::string, int>> prefs) const {
        return {VREL_TEST_CONTENT_DIR, prefsFile(), 1, std::move(prefs)};
    }
};

TEST_F(SimGame, SavesTheGivenPrefsAtStartAndEveryChangeAtExit) {
    std::ostringstream err;
    {
        // The game lives only in this block; its end triggers the last save, which the check after
        // the block depends on.
        sim::Game game(setup({{"FinishedOnboarding", 1}, {"coins", 5}}), err);
        EXPECT_EQ(onDisk(prefsFile())["coins"], 5) << "on disk before the first frame";
        game.frame();
        game.runtime().prefs().setInt("coins", 6);
        game.frame();
        EXPECT_EQ(onDisk(prefsFile())["coins"], 5) << "within the second since the last write";
    }
    EXPECT_EQ(onDisk(prefsFile())["coins"], 6);
    EXPECT_EQ(err.str(), "");
}

TEST_F(SimGame, ASecondCopyOnTheFolderSaysSoAndSavesNothing) {
    std::ostringstream firstErr, secondErr;
    // Declared outside the block, so that it still holds the folder while the second game starts,
    // plays and ends.
    sim::Game first(setup({{"coins", 5}}), firstErr);
    {
        sim::Game second(setup({{"coins", 99}}), secondErr);
        EXPECT_NE(secondErr.str().find("another copy of the game is using " + dir.path().string()),
                  std::string::npos)
            << secondErr.str();
        EXPECT_EQ(second.runtime().prefs().getInt("coins", 0), 99) << "it plays with what it was given";
    }
    // Checked after the second game is gone, so a save on its exit would show up here as 99.
    EXPECT_EQ(onDisk(prefsFile())["coins"], 5);
    EXPECT_EQ(firstErr.str(), "");
}

TEST_F(SimGame, ReportsAreRecordedUnlessTheFlagOrThePreferenceSwitchesThemOff) {
    // The flag and the preference are varied separately, and a missing Telemetry preference counts
    // as on.
    const struct {
        const char* name;
        std::vector<std::pair<std::string, int>> prefs;
        bool noTelemetry;
        bool recorded;
    } cases[] = {
        {"by default", {}, false, true},
        {"--no-telemetry", {}, true, false},
        {"Telemetry=0", {{"Telemetry", 0}}, false, false},
        {"Telemetry=1", {{"Telemetry", 1}}, false, true},
    };
    for (const auto& c : cases) {
        // Each case gets its own folder, so preferences saved by one cannot reach the next.
        testing_support::TempDir own;
        std::ostringstream err;
        sim::Game::Setup given{VREL_TEST_CONTENT_DIR, own.path() / "prefs.json", 1, c.prefs, c.noTelemetry};
        sim::Game game(given, err);
        game.frame();
        EXPECT_EQ(!game.telemetry().sent.empty(), c.recorded) << c.name;
    }
}

TEST_F(SimGame, SavesTheRecentInputBesideThePreferencesAsTheWindowsHotkeyDoes) {
    std::ostringstream err;
    sim::Game game(setup({{"FinishedOnboarding", 1}}), err);
    // Queued before the first frame, which is why the saved event carries frame 1.
    game.runtime().input().queuePointer({200, 100}, true);
    // 90 frames are a second and a half at 60 a second, and the press must still be among the
    // recent input after them.
    for (int i = 0; i < 90; ++i)
        game.frame();
    const auto saved = game.saveRecentInput();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->parent_path(), dir.path());
    std::ifstream in(*saved);
    // The first line describes the session as JSON, and the events follow one to a line.
    std::string header;
    std::getline(in, header);
    const nlohmann::json line = nlohmann::json::parse(header);
    EXPECT_EQ(line["prefs"]["FinishedOnboarding"], 1);
    EXPECT_EQ(line["reason"], "saved on request");
    std::string event;
    std::getline(in, event);
    EXPECT_EQ(event, "{\"frame\":1,\"press\":[200,100]}");
}

TEST_F(SimGame, WithPreferencesInMemoryTheRecentInputHasNowhereToGo) {
    std::ostringstream err;
    // The empty path in second place keeps the preferences in memory, which leaves no folder to
    // put the input beside.
    sim::Game game({VREL_TEST_CONTENT_DIR, {}, 1, {}}, err);
    EXPECT_FALSE(game.saveRecentInput());
    // Asserted first, because calling back on an empty log would be undefined behaviour.
    ASSERT_FALSE(game.runtime().log().recent().empty());
    EXPECT_NE(game.runtime().log().recent().back().find("no folder to save the input in"), std::string::npos);
}

} // namespace
