#pragma once

#include "engine/Runtime.hpp"

#include <string>
#include <string_view>

// The one facade through which the game reports play events to the analytics services.
class EventManager : public engine::Component {
public:
    inline static engine::Ref<EventManager> _instance;

    // Event texts as the analytics dashboards know them; a changed text starts a new series there.
    static constexpr std::string_view BlockBreakEvent = "Block_Break";
    static constexpr std::string_view MultiplierUsedEvent = "Multiplier_Used";
    static constexpr std::string_view WeaponUsedEvent = "Weapon_Used:Level:{0}";
    static constexpr std::string_view OnboardingFinishedEvent = "Onboarding_Finished";
    static constexpr std::string_view LevelSkippedEvent = "Level_Skipped:";
    static constexpr std::string_view SoundOnEvent = "Sound_On";
    static constexpr std::string_view SoundOffEvent = "Sound_Off";
    static constexpr std::string_view VibrationOnEvent = "Vibration_On";
    static constexpr std::string_view VibrationOffEvent = "Vibration_Off";

    void LogLevelStartEvent(int level, int attemptNum);
    void LogLevelFinishEvent(int level, int attemptNum);
    void LogLevelFailEvent(int level, int attemptNum);
    void LogBreakBlockEvent();
    void LogUsedMultiplierEvent();
    void LogUsedWeaponEvent(int level);
    void LogOnboardingFinishedEvent();
    void LogLevelSkipEvent(const std::string& level);
    void LogLevelRestartEvent(const std::string& level);
    void LogSoundOnEvent();
    void LogSoundOffEvent();
    void LogVibrationOnEvent();
    void LogVibrationOffEvent();

protected:
    // Initialises the SDK and hides the kit's overlay at every creation, the copies that later
    // scene loads bring included; only then does a copy remove itself.
    void awake() override;
    void start() override;
};
