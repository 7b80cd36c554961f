/*
 * Checks that the theme manager paints shared sky and building materials and plays the theme's
 * music, and that themes load properly from their JSON file. The manager tests build one with
 * make(), step so that its start picks a random theme, then usually set themeIndex by hand for a
 * known state. Choosing an index changes nothing visible until SetTheme() applies it.
 */
#include "content/FlowTuning.hpp"
#include "flow/VrelThemeManager.hpp"
#include "tests/flow/SmallScene.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

namespace {

using testing_support::EngineFixture;
using Vrelmont::VrelThemeManager;

class ThemeTest : public EngineFixture {
protected:
    // Makes new materials on each call, so a colour found on them was painted by this manager. The
    // themes are moved into the component, so the recipe can run just once.
    VrelThemeManager& make(std::vector<VrelThemeManager::Theme> themes) {
        sky = std::make_shared<engine::Material>("Sky");
        buildings = std::make_shared<engine::Material>("Buildings");
        engine::Object& o = flow_tests::spawn(rt(), [&](engine::Runtime& r) -> engine::Object& {
            engine::Object& root = r.create("Themes");
            auto& manager = root.add<VrelThemeManager>();
            manager.skyboxMaterial = sky;
            manager.buildingMaterial = buildings;
            manager.themes = std::move(themes);
            return root;
        });
        return *o.get<VrelThemeManager>();
    }
    // Puts the shade into a different channel for each of the three colours, so mixing up two of
    // them would fail a comparison.
    static VrelThemeManager::Theme theme(float shade) {
        return {{shade, 0, 0, 1}, {0, shade, 0, 1}, {0, 0, shade, 1}};
    }
    engine::MaterialRef sky, buildings;
};

TEST_F(ThemeTest, EachSceneStartPaintsTheSharedMaterialsWithARandomTheme) {
    std::set<int> picked;
    // Twenty starts make it very likely that all three themes turn up: with even odds, a given one
    // is missed about once in 3300 runs.
    for (int load = 0; load < 20; ++load) {
        VrelThemeManager& manager = make({theme(0.1f), theme(0.2f), theme(0.3f)});
        step();
        const VrelThemeManager::Theme& shown = manager.themes[static_cast<std::size_t>(manager.themeIndex)];
        EXPECT_EQ(sky->color("_Color1"), shown.skyColorBottom);
        EXPECT_EQ(sky->color("_Color2"), shown.skyColorTop);
        EXPECT_EQ(buildings->color("_RimColor"), shown.buildingColor);
        picked.insert(manager.themeIndex);
        // Removes the manager, with a step to let that finish, before the next round makes its
        // own.
        rt().destroy(manager.object());
        step();
    }
    EXPECT_EQ(picked, (std::set<int>{0, 1, 2}));
}

TEST_F(ThemeTest, NextThemeWrapsAfterTheLastAndChangesNoColourUntilSetTheme) {
    VrelThemeManager& manager = make({theme(0.1f), theme(0.2f), theme(0.3f)});
    step();
    // Replaces the random pick of the start with the last theme, so that the wrap from 2 to 0 can
    // be checked.
    manager.themeIndex = 2;
    manager.SetTheme();
    manager.NextTheme();
    EXPECT_EQ(manager.themeIndex, 0);
    EXPECT_EQ(sky->color("_Color1"), theme(0.3f).skyColorBottom);
    manager.SetTheme();
    EXPECT_EQ(sky->color("_Color1"), theme(0.1f).skyColorBottom);
}

TEST_F(ThemeTest, TheThemePlaysItsMusicWhichKeepsPlayingWhileTheThemeStays) {
    // Switched on before the manager exists, so that the request made by its start is recorded as
    // well.
    rt().audio().setRecording(true);
    VrelThemeManager::Theme dawn = theme(0.1f), dusk = theme(0.2f), plain = theme(0.3f);
    dawn.music.name = "tuneDawn";
    dusk.music.name = "tuneDusk";
    VrelThemeManager& manager = make({dawn, dusk, plain});
    step();
    const std::string first = manager.themes[static_cast<std::size_t>(manager.themeIndex)].music.name;
    EXPECT_EQ(rt().audio().music(), first);
    // Applying theme 0 twice checks that a repeat leaves its track playing; theme 2 names no
    // track, so applying it ends the music.
    for (const auto& [index, playing] : std::vector<std::pair<int, std::string>>{
             {0, "tuneDawn"}, {0, "tuneDawn"}, {1, "tuneDusk"}, {2, ""}}) {
        manager.themeIndex = index;
        manager.SetTheme();
        EXPECT_EQ(rt().audio().music(), playing) << "theme " << index;
    }
    manager.themeIndex = 0;
    manager.SetTheme();
    manager.NextTheme();
    EXPECT_EQ(rt().audio().music(), "tuneDawn") << "the next theme is not yet applied";
    // One request from the start, four from the loop and one from the last SetTheme() make six;
    // NextTheme() adds none.
    EXPECT_EQ(rt().audio().musicRequests().size(), 6u) << "every request is recorded, repeats too";
}

TEST_F(ThemeTest, WithoutThemesTheStartIsASetupErrorAndNothingIsPainted) {
    VrelThemeManager& manager = make({});
    // The failure at start doesn't escape from step(), whereas the direct SetTheme() call below
    // throws to its caller.
    step();
    EXPECT_EQ(manager.themeIndex, 0);
    EXPECT_FALSE(sky->hasColor("_Color1"));
    EXPECT_THROW(manager.SetTheme(), engine::SetupError);
}

TEST(ThemeTuning, TheShippedThemesAllLoadAndABadColourIsReportedAndLeftOut) {
    std::vector<std::string> problems;
    engine::Resources shipped{VREL_TEST_CONTENT_DIR};
    // `problems` is used for both loads. It must be empty after this one for the later count of
    // one to belong to the bad colour.
    const auto shippedThemes = content::loadThemes(shipped, problems);
    EXPECT_GE(shippedThemes.size(), 4u);
    EXPECT_TRUE(problems.empty());
    std::set<std::string> tracks;
    for (const auto& shippedTheme : shippedThemes)
        tracks.insert(shippedTheme.music.name);
    EXPECT_EQ(tracks.size(), shippedThemes.size()) << "a track of its own for each theme";
    EXPECT_FALSE(tracks.contains(""));

    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.path() / "tuning");
    // The unnamed stream closes at the end of this statement, so the file is complete before
    // loadThemes() reads it.
    std::ofstream(dir.path() / "tuning/themes.json") << R"({"themes": [
        {"skyColorBottom": "#FF0000", "skyColorTop": "#00FF00", "buildingColor": "#0000FF80"},
        {"skyColorBottom": "red", "skyColorTop": "#00FF00", "buildingColor": "#0000FF"}]})";
    auto themes = content::loadThemes(engine::Resources{dir.path()}, problems);
    // "red" isn't in the # form, so the whole second theme is left out, while the first still
    // loads.
    ASSERT_EQ(themes.size(), 1u);
    EXPECT_EQ(themes[0].skyColorBottom, (engine::Color{1, 0, 0, 1}));
    // The last two of eight digits are the alpha: 80 in hex is 128, or about 0.5. With six digits
    // the alpha is 1, as in the sky colour above.
    EXPECT_NEAR(themes[0].buildingColor.a, 128 / 255.0f, 1e-6);
    ASSERT_EQ(problems.size(), 1u);
    // The message leads to the exact spot: the file, the entry counted from zero and the field.
    EXPECT_NE(problems[0].find("tuning/themes.json: themes[1].skyColorBottom: expected a colour"),
              std::string::npos);
}

} // namespace
