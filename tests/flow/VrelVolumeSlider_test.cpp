/*
 * Drives the volume sliders of the settings popup by simulated presses and drags and by direct
 * calls, and checks that knob, fill, audio volume and saved percent agree. Each fixture test calls
 * start() to load a scene with the settings and the HUD, and openSettings() before it looks up a
 * slider by its row. Prefs written earlier are picked up by a later start(), with restart() in
 * between.
 */
#include "flow/VrelVolumeSlider.hpp"

#include "content/FlowParts.hpp"
#include "content/Scenes.hpp"
#include "flow/VrelSettings.hpp"
#include "flow/VrelSwitchToggle.hpp"
#include "tests/flow/SmallScene.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using testing_support::EngineFixture;
using Vrelmont::VrelSettings;
using Vrelmont::VrelVolumeSlider;

// The settings and the game's HUD and screens, as the player reaches them.
class VolumeSliderTest : public EngineFixture {
protected:
    // Not part of the constructor, because tests write prefs ahead of it or call it a second time
    // after restart().
    void start() {
        content::installGame(rt());
        rt().registerScene("Runner", [](engine::Runtime& r) {
            r.create("VrelSettings").add<VrelSettings>();
            flow_tests::buildHudAndScreens(r);
        });
        rt().loadSceneNow("Runner");
        step();
    }
    // Returns void because gtest's ASSERT_TRUE can only be used in such functions.
    void openSettings() {
        tap(*rt().find("Settings"));
        ASSERT_TRUE(rt().find("SettingsPopup"));
    }
    // Needs the popup open: each lookup is dereferenced without a check.
    VrelVolumeSlider& slider(const char* row) {
        return *rt().find("SettingsPopup")->find(std::string(row) + "/Slider")->get<VrelVolumeSlider>();
    }
    // A screen point on the slider's track, `t` of the way from its left end.
    engine::Vec2 along(VrelVolumeSlider& volume, float t) {
        // On a track from x 100 to 300, a `t` of 0.25 gives x 150, at mid height.
        const engine::Rect area = rt().ui().screenRect(volume.object(), rt().input().screenSize);
        return {area.min.x + area.size().x * t, (area.min.y + area.max.y) * 0.5f};
    }
    // Presses at `from`, drags to `to` over a few frames and lets go there.
    void drag(VrelVolumeSlider& volume, float from, float to) {
        pointer(along(volume, from), true);
        step();
        // From 0.9 to 0.25 the pointer passes about 0.68 and 0.47 before it reaches 0.25, with a
        // frame after each move. Equal ends make it a press without movement.
        for (int i = 1; i <= 3; ++i) {
            rt().input().movePointer(along(volume, from + (to - from) * static_cast<float>(i) / 3));
            step();
        }
        pointer(along(volume, to), false);
        step();
    }
};

TEST_F(VolumeSliderTest, FirstStartPlaysBothAtFullVolumeWithTheKnobsAtTheRight) {
    start();
    EXPECT_FLOAT_EQ(rt().audio().effectsVolume(), 1);
    EXPECT_FLOAT_EQ(rt().audio().musicVolume(), 1);
    openSettings();
    for (const char* row : {"EffectsVolume", "MusicVolume"}) {
        SCOPED_TRACE(row);
        EXPECT_FLOAT_EQ(slider(row).slider->value(), 1);
        EXPECT_FLOAT_EQ(slider(row).fill->fillAmount, 1);
        EXPECT_FLOAT_EQ(slider(row).knob->anchorMin.x, 1);
    }
    EXPECT_FALSE(rt().prefs().hasKey("SettingsFxVolume")) << "showing the saved value is not a change";
}

// Each slider sets its own volume and key and nothing else; the sound switch stays the effects' on/off.
TEST_F(VolumeSliderTest, DraggingOrPressingASliderSetsItsVolumeAtOnceAndSavesItInPercent) {
    struct Case {
        const char* row;
        float from;
        float to;
        const char* key;
        int saved;
    };
    const Case cases[] = {
        {"MusicVolume", 0.9f, 0.25f, "SettingsMusicVolume", 25},
        {"EffectsVolume", 0.5f, 0.6f, "SettingsFxVolume", 60},
        {"EffectsVolume", 0.3f, 0.3f, "SettingsFxVolume", 30},
    };
    start();
    openSettings();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " to " + std::to_string(c.to));
        // Volumes set by earlier cases stay, so the other channel is compared with its value just
        // before the drag: in the second case music is still near 0.25, not at 1.
        const float effectsBefore = rt().audio().effectsVolume();
        const float musicBefore = rt().audio().musicVolume();
        VrelVolumeSlider& volume = slider(c.row);
        drag(volume, c.from, c.to);
        EXPECT_NEAR(volume.slider->value(), c.to, 0.01f);
        // The fallback of -1 tells a missing key from a saved 0.
        EXPECT_EQ(rt().prefs().getInt(c.key, -1), c.saved);
        const bool isMusic = volume.channel == VrelVolumeSlider::Music;
        EXPECT_NEAR(isMusic ? rt().audio().musicVolume() : rt().audio().effectsVolume(), c.to, 0.01f);
        EXPECT_FLOAT_EQ(isMusic ? rt().audio().effectsVolume() : rt().audio().musicVolume(),
                        isMusic ? effectsBefore : musicBefore);
        EXPECT_NEAR(volume.fill->fillAmount, c.to, 0.01f);
        EXPECT_NEAR(volume.knob->anchorMin.x, c.to, 0.01f);
    }
    EXPECT_FLOAT_EQ(rt().audio().listenerVolume(), 1) << "the sound switch is untouched";
    EXPECT_EQ(rt().prefs().getInt("SettingsSoundFx", -1), -1);
}

TEST_F(VolumeSliderTest, TheSavedVolumesApplyAtStartBeforeThePopupOpensAndSurviveARestart) {
    start();
    // The popup is still closed, so slider() cannot be used here; the assertion makes sure that
    // the one found is for effects.
    VrelVolumeSlider& effects = *flow_tests::findAny<VrelVolumeSlider>(rt());
    ASSERT_EQ(effects.channel, VrelVolumeSlider::Effects);
    effects.Set(0.4f);
    // Music is saved past the slider, as a whole percent: 15 reads back as 0.15.
    rt().prefs().setInt("SettingsMusicVolume", 15);
    rt().flushPrefsNow();
    restart();
    start();
    EXPECT_FLOAT_EQ(rt().audio().effectsVolume(), 0.4f);
    EXPECT_FLOAT_EQ(rt().audio().musicVolume(), 0.15f);
    openSettings();
    EXPECT_FLOAT_EQ(slider("EffectsVolume").slider->value(), 0.4f);
    EXPECT_FLOAT_EQ(slider("MusicVolume").slider->value(), 0.15f);
}

TEST_F(VolumeSliderTest, ValuesOutsideTheRangeAreClampedAndADamagedSaveReadsAsFullVolume) {
    // One value lies above 100 and one below 0. Neither is clamped when read: -3 gives full
    // volume, where clamping would give silence.
    rt().prefs().setInt("SettingsMusicVolume", 250);
    rt().prefs().setInt("SettingsFxVolume", -3);
    rt().prefs().flush();
    restart();
    start();
    EXPECT_FLOAT_EQ(rt().audio().musicVolume(), 1) << "a damaged value reads as the default";
    EXPECT_FLOAT_EQ(rt().audio().effectsVolume(), 1);
    openSettings();
    VrelVolumeSlider& effects = slider("EffectsVolume");
    // Set does clamp, and the audio gets the whole percent: 0.333 is saved as 33 and plays at
    // 0.33.
    for (const auto& [set, saved] :
         std::vector<std::pair<float, int>>{{1.7f, 100}, {-0.5f, 0}, {0.333f, 33}}) {
        SCOPED_TRACE(set);
        effects.Set(set);
        EXPECT_EQ(rt().prefs().getInt("SettingsFxVolume", -1), saved);
        EXPECT_FLOAT_EQ(rt().audio().effectsVolume(), static_cast<float>(saved) / 100);
    }
}

TEST_F(VolumeSliderTest, ASliderForAnUnknownChannelIsAnArgumentError) {
    // Both calls are static, so no slider or runtime is needed, just a bare audio system for
    // Apply.
    EXPECT_THROW(VrelVolumeSlider::KeyOf(static_cast<VrelVolumeSlider::Channel>(2)), std::out_of_range);
    engine::AudioSystem audio;
    EXPECT_THROW(VrelVolumeSlider::Apply(audio, static_cast<VrelVolumeSlider::Channel>(-1), 50),
                 std::out_of_range);
}

} // namespace
