/*
 * Checks how saved numbers survive a restart followed by installGame. A value out of range in the
 * save file counts as missing, so each reader gets its own default, while values set through prefs
 * come back limited to the allowed range. Prefs are read directly and also through the level
 * controller and settings once the runner scene is loaded.
 */
#include "content/Scenes.hpp"
#include "flow/LevelController.hpp"
#include "flow/VrelSettings.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using testing_support::EngineFixture;

class SavedValuesTest : public EngineFixture {};

// A save damaged value by value: each bad one plays as its own default, every good one is kept.
TEST_F(SavedValuesTest, EachDamagedGameValueReadsAsItsOwnDefault) {
    // Has to be on disk before restart, so that the new runtime reads it. ATTEMPTS,
    // SettingsVibrations and FinishedOnboarding are the valid values.
    std::ofstream(prefsFile()) << R"({"LEVEL": 0, "LEVELID": 1000001, "ATTEMPTS": 5, "coins": -1,
        "SettingsSoundFx": 2, "SettingsVibrations": 0, "AlreadyRated": 7, "FinishedOnboarding": 1,
        "SettingsReduceFlashing": 3})";
    restart();
    content::installGame(rt());
    engine::Prefs& prefs = rt().prefs();
    // The file contains no -7, so getting it back proves that the stored value was dropped.
    EXPECT_EQ(prefs.getInt("coins", -7), -7);
    EXPECT_EQ(prefs.getInt("SettingsSoundFx", -7), -7);
    EXPECT_EQ(prefs.getInt("AlreadyRated", -7), -7);
    EXPECT_EQ(prefs.getInt("SettingsVibrations", -7), 0);
    EXPECT_EQ(prefs.getInt("FinishedOnboarding", -7), 1);
    EXPECT_EQ(prefs.getInt("SettingsReduceFlashing", -7), -7);

    // Set to the opposite of the saved 0, so the false checked below must come from the save.
    Vrelmont::VrelSettings::VibrationsEnabled = true;
    rt().loadSceneNow(content::runnerScene);
    ASSERT_TRUE(LevelController::_instance);
    EXPECT_EQ(LevelController::_instance->level, 1);
    EXPECT_EQ(LevelController::_instance->levelID, 1);
    EXPECT_EQ(LevelController::_instance->attempts, 5);
    EXPECT_FALSE(Vrelmont::VrelSettings::VibrationsEnabled);
    EXPECT_FALSE(rt().flashingReduced()) << "a damaged flashing setting leaves flashing as it is";
}

TEST_F(SavedValuesTest, NothingTheGameSavesIsRefusedWhenReadBack) {
    content::installGame(rt());
    rt().prefs().setInt("LEVEL", 2'000'000);
    rt().prefs().setInt("coins", 2'000'000'000);
    rt().prefs().setInt("FinishedOnboarding", 5);
    restart();
    content::installGame(rt());
    // The result differs from the default of 1, so the value was limited and not dropped.
    EXPECT_EQ(rt().prefs().getInt("LEVEL", 1), 1'000'000);
    EXPECT_EQ(rt().prefs().getInt("coins", 0), 1'000'000'000);
    EXPECT_EQ(rt().prefs().getInt("FinishedOnboarding", 0), 1);
}

} // namespace
