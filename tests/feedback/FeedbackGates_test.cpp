/*
 * Checks that haptics and punch sounds ask replaceable callbacks whether to vibrate and which
 * weapon is held. The fixture disconnects the callbacks and builds a sound manager, a player body
 * and a vibration manager; the tests then trigger them and read what the engine's audio and
 * haptics recorded.
 */
#include "feedback/FeedbackGates.hpp"

#include "content/GateWiring.hpp"
#include "feedback/VibrationManager.hpp"
#include "feedback/VrelAudioManager.hpp"
#include "feedback/VrelPlayerSound.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_support::EngineFixture;

// Sound and haptics with nothing but this file's gates; the game's own wiring is put back after each
// test.
class FeedbackGatesTest : public EngineFixture {
protected:
    FeedbackGatesTest() {
        // The gates outlive a single test, so they are emptied here and wired up again in the
        // destructor.
        feedbackgates::connect({});
        engine::Object& manager = rt().create("VrelAudioManager");
        manager.add<engine::AudioSource>();
        auto& sound = manager.add<VrelAudioManager>();
        sound.PunchSounds = {{"punch"}};
        sound.WoodImpact = {{"wood"}};
        sound.MetalImpact = {{"metal"}};
        sound.GlassImpact = {{"glass"}};
        body = &rt().create("Body").add<VrelPlayerSound>();
        haptic = &rt().create("VibrationManager").add<VibrationManager>();
        step();
    }
    ~FeedbackGatesTest() override {
        content::connectFeedbackGates();
        weapon = nullptr;
    }

    // Clears the record first, so only this punch counts. With no clip or several it returns text
    // such as "(2 clips)", which then shows in the failed comparison.
    std::string punch() {
        rt().audio().clearPlayed();
        body->PlayPunchSound();
        const auto& played = rt().audio().played();
        return played.size() == 1 ? played[0].clip : "(" + std::to_string(played.size()) + " clips)";
    }

    // Static so that the heldWeapon lambda can read it without a capture; the destructor resets
    // it, or the next test would start with a stale pointer.
    inline static const engine::Object* weapon = nullptr;
    VrelPlayerSound* body = nullptr;
    VibrationManager* haptic = nullptr;
};

TEST_F(FeedbackGatesTest, UnconnectedThereIsNoVibrationAndThePunchesAreBare) {
    haptic->HeavyImpactHaptic();
    EXPECT_TRUE(haptics->played.empty());
    EXPECT_EQ(punch(), "punch");
}

TEST_F(FeedbackGatesTest, TheGatesSayWhetherToVibrateAndWhichWeaponSoundsThePunch) {
    engine::Object& bottle = rt().create("Bottle");
    bottle.tag = "Glass";
    feedbackgates::connect({
        .vibrationsEnabled = [] { return true; },
        .heldWeapon = [] { return weapon; },
    });
    haptic->HeavyImpactHaptic();
    EXPECT_EQ(haptics->played, std::vector{engine::HapticKind::HeavyImpact});
    EXPECT_EQ(punch(), "punch");
    // The gate is asked again for each punch, so changing the pointer is enough: null gave the
    // bare punch, and the tag "Glass" now picks the clip from GlassImpact.
    weapon = &bottle;
    EXPECT_EQ(punch(), "glass");
}

} // namespace
