/*
 * Checks the settings popup end to end: a tap on a switch must change the running game, the saved
 * preference and, for sound and vibrations, the analytics log. Each test loads the "Runner" scene
 * with start(), and most then open the popup and reach a row's switch through toggle(). Reloads
 * and restarts follow in some tests to show that a choice is read back from the preferences rather
 * than merely left over in memory.
 */
#include "content/FlowParts.hpp"
#include "content/Scenes.hpp"
#include "feedback/EventManager.hpp"
#include "feedback/VibrationManager.hpp"
#include "flow/VrelRunnerInterface.hpp"
#include "flow/VrelSettings.hpp"
#include "flow/VrelSwitchToggle.hpp"
#include "flow/VrelUIManager.hpp"
#include "tests/flow/SmallScene.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using testing_support::EngineFixture;
using Vrelmont::VrelSettings;
using Vrelmont::VrelSwitchToggle;

// A scene "Runner" with the settings, the game's HUD and screens, the haptics and the analytics.
class SettingsTest : public EngineFixture {
protected:
    // VibrationsEnabled is static and outlives the fixture. Putting it back to false means the
    // first-start test sees true because start-up set it, not because an earlier test left it so.
    ~SettingsTest() override { VrelSettings::VibrationsEnabled = false; }

    // Called from the tests rather than from a constructor, so that a test can write preferences
    // and restart() before the scene first loads. After a restart() the tests call it again to
    // register and load the scene anew.
    void start() {
        content::installGame(rt());
        rt().registerScene("Runner", [](engine::Runtime& r) {
            r.create("EventManager").add<EventManager>();
            r.create("VibrationManager").add<VibrationManager>();
            r.create("VrelSettings").add<VrelSettings>();
            flow_tests::buildHudAndScreens(r);
        });
        rt().loadSceneNow("Runner");
        step();
    }
    // Builds the scene again from its recipe while the preferences stay. References to objects
    // taken before the call belong to the old scene, so callers look them up again.
    void reload() {
        rt().loadScene("Runner");
        step(2);
    }
    // Opens the popup with the gear button, as a player does.
    void openSettings() {
        tap(*rt().find("Settings"));
        ASSERT_TRUE(rt().find("SettingsPopup"));
    }
    // Dereferences every lookup without a check, so the popup must exist and `row` must be one of
    // its rows, for example "Sound", which gives the path "Sound/Switch".
    VrelSwitchToggle& toggle(const char* row) {
        return *rt().find("SettingsPopup")->find(std::string(row) + "/Switch")->get<VrelSwitchToggle>();
    }
    // The brightest the hurt effect gets over the second after a blow.
    float hurtPeak() {
        // The third argument marks the change as a hurt, which is what plays the overlay effect.
        // The game must be running by then, so a test closes the popup first.
        Vrelmont::VrelRunnerInterface::Instance->SetPlayerHealth(60, 100, true);
        const engine::Image& overlay = *rt().find("HurtEffect")->get<engine::Image>();
        // The frame of the peak isn't known in advance, so the overlay's alpha is sampled after
        // each of 60 frames and the largest value kept.
        float peak = 0;
        for (int frame = 0; frame < 60; ++frame) {
            step();
            peak = std::max(peak, overlay.color.a);
        }
        return peak;
    }
    // Searches everything sent so far, so a true result tells that the event was sent at some
    // point, not when or how often.
    bool sent(const std::string& event) {
        return std::any_of(telemetry->sent.begin(), telemetry->sent.end(),
                           [&](const auto& s) { return s.event.value("event", "") == event; });
    }
};

TEST_F(SettingsTest, FirstStartHasSoundAndVibrationsOnWithBothSwitchesFullyTinted) {
    start();
    EXPECT_TRUE(VrelSettings::VibrationsEnabled);
    EXPECT_FLOAT_EQ(rt().audio().listenerVolume(), 1);
    openSettings();
    // ReduceFlashing is left out of this loop because it starts off; its own test checks that.
    for (const char* row : {"Sound", "Vibrations"}) {
        SCOPED_TRACE(row);
        EXPECT_FLOAT_EQ(toggle(row).slider->value(), 1);
        EXPECT_FLOAT_EQ(toggle(row).tintCanvasGroup->alpha, 1);
    }
    EXPECT_TRUE(telemetry->sent.end() ==
                std::find_if(telemetry->sent.begin(), telemetry->sent.end(),
                             [](const auto& s) { return s.event.value("type", "") == "design"; }))
        << "showing the saved settings is not a change";
}

TEST_F(SettingsTest, TheSoundSwitchMutesAtOnceFadesItsTintAndStaysOffAcrossAReload) {
    start();
    openSettings();
    VrelSwitchToggle& sound = toggle("Sound");
    engine::Object& control = sound.object();
    tap(control);
    EXPECT_FLOAT_EQ(rt().audio().listenerVolume(), 0);
    // The fallback of -1 tells a preference that was not written from one saved as 0.
    EXPECT_EQ(rt().prefs().getInt("SettingsSoundFx", -1), 0);
    EXPECT_TRUE(sent("Sound_Off"));
    EXPECT_GT(sound.tintAlpha, 0.7f) << "the tint starts its fade from full";
    // The readings pin a fade of roughly a fifth of a second: above 0.7 just after the tap, about
    // 0.5 a tenth of a second later and 0 by 0.25 s. The volume and the preference were already
    // changed before this wait.
    stepSeconds(0.1f);
    EXPECT_NEAR(sound.tintAlpha, 0.5f, 0.1f);
    stepSeconds(0.15f);
    EXPECT_FLOAT_EQ(sound.tintCanvasGroup->alpha, 0);

    reload();
    EXPECT_FLOAT_EQ(rt().audio().listenerVolume(), 0);
    openSettings();
    // Looks the switch up afresh, since `sound` belongs to the scene from before the reload.
    EXPECT_FLOAT_EQ(toggle("Sound").slider->value(), 0);
    EXPECT_FLOAT_EQ(toggle("Sound").tintCanvasGroup->alpha, 0);
}

TEST_F(SettingsTest, AfterARestartWithSoundSavedOffTheGameStartsSilentAndTheSwitchRestoresFullVolume) {
    rt().prefs().setInt("SettingsSoundFx", 0);
    rt().prefs().flush();
    restart();
    start();
    EXPECT_FLOAT_EQ(rt().audio().listenerVolume(), 0);
    openSettings();
    tap(toggle("Sound").object());
    EXPECT_FLOAT_EQ(rt().audio().listenerVolume(), 1);
    EXPECT_EQ(rt().prefs().getInt("SettingsSoundFx", -1), 1);
    EXPECT_TRUE(sent("Sound_On"));
}

TEST_F(SettingsTest, TheVibrationSwitchGatesTheNextHapticAndIsSaved) {
    start();
    openSettings();
    tap(toggle("Vibrations").object());
    EXPECT_FALSE(VrelSettings::VibrationsEnabled);
    EXPECT_EQ(rt().prefs().getInt("SettingsVibrations", -1), 0);
    EXPECT_TRUE(sent("Vibration_Off"));
    VibrationManager::_instance->HeavyImpactHaptic();
    EXPECT_TRUE(haptics->played.empty());
    tap(toggle("Vibrations").object());
    VibrationManager::_instance->HeavyImpactHaptic();
    // Exactly one haptic shows that the call made while vibrations were off was dropped, not held
    // back and played later.
    EXPECT_EQ(haptics->played.size(), 1u);
}

TEST_F(SettingsTest, ASwitchForAnUnknownSettingIsAnArgumentError) {
    start();
    engine::Object& bad = flow_tests::spawn(rt(), [](engine::Runtime& r) -> engine::Object& {
        engine::Object& o = r.create("BadSwitch");
        o.add<engine::Slider>();
        // The cast gives a value that names no setting. It is assigned inside the recipe because
        // spawn() runs the creation hooks afterwards, so awake already sees the bad value.
        o.add<VrelSwitchToggle>().setting = static_cast<VrelSettings::Setting>(3);
        return o;
    });
    const auto& log = rt().log().recent();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& line) {
        return line.find("awake abandoned") != std::string::npos &&
               line.find("none of SoundFX") != std::string::npos;
    }));
    // The failed awake was logged and did not stop the test, and the component is still on its
    // object. A direct call to Set() does pass the error on to its caller.
    EXPECT_THROW(bad.get<VrelSwitchToggle>()->Set(1), std::out_of_range);
}

TEST_F(SettingsTest, ReduceFlashingSoftensTheHurtFlashIsSavedAndHoldsAcrossAReloadAndARestart) {
    start();
    EXPECT_FALSE(rt().flashingReduced()) << "flashing is left as it is by default";
    const float flash = hurtPeak();
    EXPECT_GE(flash, 0.45f);

    openSettings();
    EXPECT_FLOAT_EQ(toggle("ReduceFlashing").slider->value(), 0);
    tap(toggle("ReduceFlashing").object());
    EXPECT_TRUE(rt().flashingReduced());
    EXPECT_EQ(rt().prefs().getInt("SettingsReduceFlashing", -1), 1);
    EXPECT_FLOAT_EQ(rt().audio().listenerVolume(), 1) << "the switch leaves the sound alone";
    EXPECT_FALSE(sent("Sound_Off") || sent("Vibration_Off"));
    Vrelmont::VrelUIManager::Instance->CloseSettingsPopup();
    // Longer than the popup's outro of about a third of a second, so the game is no longer held by
    // the popup when the second blow is measured.
    stepSeconds(0.4f);
    const float fade = hurtPeak();
    EXPECT_GT(fade, 0.05f) << "a blow still shows";
    // The limit is relative to the first peak: with a flash of 0.45, the softened one must stay
    // under 0.225.
    EXPECT_LT(fade, flash / 2);

    reload();
    EXPECT_TRUE(rt().flashingReduced());
    openSettings();
    EXPECT_FLOAT_EQ(toggle("ReduceFlashing").slider->value(), 1);

    // Flushed before the restart so that the new run has the saved value to read.
    rt().prefs().flush();
    restart();
    start();
    EXPECT_TRUE(rt().flashingReduced()) << "read back from the saved preference";
    openSettings();
    tap(toggle("ReduceFlashing").object());
    EXPECT_FALSE(rt().flashingReduced());
    EXPECT_EQ(rt().prefs().getInt("SettingsReduceFlashing", -1), 0);
}

TEST_F(SettingsTest, ClosingThePopupPlaysItsOutroAndHidesItAfterAThirdOfASecond) {
    start();
    openSettings();
    engine::Object& popup = *rt().find("SettingsPopup");
    engine::Object& backdrop = *rt().find("SettingsBackdrop");
    Vrelmont::VrelUIManager::Instance->CloseSettingsPopup();
    EXPECT_EQ(popup.get<engine::Animator>()->currentState(), "Outro");
    // Two readings bracket the moment of hiding: still active at 0.28 s, gone at 0.33 s.
    stepSeconds(0.28f);
    EXPECT_TRUE(popup.activeSelf());
    stepSeconds(0.05f);
    EXPECT_FALSE(popup.activeSelf());
    EXPECT_FALSE(backdrop.activeSelf());
    // The popup is hidden rather than destroyed, so the `popup` reference still holds when it
    // opens again.
    openSettings();
    EXPECT_EQ(popup.get<engine::Animator>()->currentState(), "Intro") << "each opening replays the intro";
}

} // namespace
