/*
 * Checks that haptic requests reach the recorded motor one at a time, behind a hold and a global
 * switch. A test builds a manager with a chosen hold, calls request methods and compares the kinds
 * listed in haptics->played. An accepted request raises isHapticOn until the hold has passed on
 * the stepped clock, and requests made meanwhile are lost. The switch is a static setting shared
 * by the whole process, so the fixture turns it on before each test and off afterwards.
 */
#include "feedback/VibrationManager.hpp"
#include "flow/VrelSettings.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace {

using engine::HapticKind;
using testing_support::EngineFixture;
using Vrelmont::VrelSettings;

class VibrationManagerTest : public EngineFixture {
protected:
    VibrationManagerTest() { VrelSettings::VibrationsEnabled = true; }
    ~VibrationManagerTest() override { VrelSettings::VibrationsEnabled = false; }

    // The hold is set before the first step, so the manager's first frame already runs with it.
    // The reference points into an object owned by the runtime.
    VibrationManager& make(float hold) {
        auto& manager = rt().create("VibrationManager").add<VibrationManager>();
        manager.invokeDelay = hold;
        step();
        return manager;
    }
};

TEST_F(VibrationManagerTest, EachRequestPlaysItsKindAndMediumPlaysALightImpact) {
    struct Case {
        const char* name;
        void (VibrationManager::*request)();
        HapticKind kind;
    };
    const Case cases[] = {
        {"selection", &VibrationManager::SelectionHaptic, HapticKind::Selection},
        {"success", &VibrationManager::SuccessHaptic, HapticKind::Success},
        {"warning", &VibrationManager::WarningHaptic, HapticKind::Warning},
        {"failure", &VibrationManager::FailureHaptic, HapticKind::Failure},
        {"light", &VibrationManager::LightImpactHaptic, HapticKind::LightImpact},
        {"medium", &VibrationManager::MediumImpactHaptic, HapticKind::LightImpact},
        {"heavy", &VibrationManager::HeavyImpactHaptic, HapticKind::HeavyImpact},
        {"rigid", &VibrationManager::RigidImpactHaptic, HapticKind::RigidImpact},
        {"soft", &VibrationManager::SoftImpactHaptic, HapticKind::SoftImpact},
    };
    VibrationManager& manager = make(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        haptics->played.clear();
        (manager.*c.request)();
        EXPECT_EQ(haptics->played, std::vector<HapticKind>{c.kind});
        EXPECT_TRUE(manager.isHapticOn);
        // With a hold of 0 a single frame lowers isHapticOn. Without this step the next case's
        // request would fall within the hold and be dropped.
        step();
        EXPECT_FALSE(manager.isHapticOn);
    }
}

TEST_F(VibrationManagerTest, WithVibrationsOffNothingReachesTheMotor) {
    VibrationManager& manager = make(0.1f);
    VrelSettings::VibrationsEnabled = false;
    manager.HeavyImpactHaptic();
    manager.SelectionHaptic();
    EXPECT_TRUE(haptics->played.empty());
    EXPECT_FALSE(manager.isHapticOn);
    VrelSettings::VibrationsEnabled = true;
    // This plays at once, without a step in between: the two requests refused while the switch was
    // off started no hold.
    manager.SelectionHaptic();
    EXPECT_EQ(haptics->played, std::vector<HapticKind>{HapticKind::Selection});
}

TEST_F(VibrationManagerTest, RequestsWithinTheHoldAreDroppedNotQueued) {
    VibrationManager& manager = make(0.1f);
    manager.LightImpactHaptic();
    stepSeconds(0.05f);
    manager.HeavyImpactHaptic();
    // The light impact comes at 0 s with a hold of 0.1 s, so the heavy one at 0.05 s is dropped.
    // By 0.15 s the hold is over, and a queued request would have shown up in the list.
    stepSeconds(0.1f);
    EXPECT_EQ(haptics->played, std::vector<HapticKind>{HapticKind::LightImpact});
    EXPECT_FALSE(manager.isHapticOn);
    manager.HeavyImpactHaptic();
    EXPECT_EQ(haptics->played.back(), HapticKind::HeavyImpact);
}

TEST_F(VibrationManagerTest, ZeroHoldStillAllowsAtMostOneFeedbackPerFrame) {
    VibrationManager& manager = make(0);
    manager.LightImpactHaptic();
    manager.LightImpactHaptic();
    EXPECT_EQ(haptics->played.size(), 1u);
    step();
    manager.LightImpactHaptic();
    EXPECT_EQ(haptics->played.size(), 2u);
}

TEST_F(VibrationManagerTest, TheNewestManagerTakesTheStatic) {
    VibrationManager& first = make(0);
    VibrationManager& second = make(0);
    EXPECT_EQ(VibrationManager::_instance.get(), &second);
    EXPECT_NE(&first, &second);
    EXPECT_NE(rt().find("VibrationManager"), nullptr) << "the older one is not removed";
}

} // namespace
