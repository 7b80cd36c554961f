/*
 * Fans play events out to two telemetry channels. Level start, finish and fail go to both the
 * analytics SDK and the publisher kit; the other play events go to the SDK alone, as design
 * events. A manager that awakes first sends its set-up messages, then either claims the shared
 * instance and is kept across loads or has its object destroyed. The SDK receives the level number
 * as text, while the kit receives it as an integer together with the attempt number.
 */
#include "feedback/EventManager.hpp"

#include "engine/Singleton.hpp"
#include "feedback/AnalyticsSdk.hpp"
#include "feedback/PublisherKit.hpp"

using analytics_sdk::ProgressionStatus;

void EventManager::awake() {
    analytics_sdk::Initialize(runtime());
    publisher_kit::HideDebugOverlay(runtime());
    if (engine::claimSingleton(_instance, *this))
        runtime().keepAcrossLoads(object());
    else
        runtime().destroy(object());
}

// Sends the hide message once more, in addition to the one from awake.
void EventManager::start() {
    publisher_kit::HideDebugOverlay(runtime());
}

void EventManager::LogLevelStartEvent(int level, int attemptNum) {
    analytics_sdk::ProgressionEvent(runtime(), ProgressionStatus::Start, std::to_string(level));
    publisher_kit::LevelStart(runtime(), level, attemptNum);
}

void EventManager::LogLevelFinishEvent(int level, int attemptNum) {
    analytics_sdk::ProgressionEvent(runtime(), ProgressionStatus::Complete, std::to_string(level));
    publisher_kit::LevelComplete(runtime(), level, attemptNum);
}

void EventManager::LogLevelFailEvent(int level, int attemptNum) {
    analytics_sdk::ProgressionEvent(runtime(), ProgressionStatus::Fail, std::to_string(level));
    publisher_kit::LevelFail(runtime(), level, attemptNum);
}

void EventManager::LogBreakBlockEvent() {
    analytics_sdk::DesignEvent(runtime(), BlockBreakEvent);
}

void EventManager::LogUsedMultiplierEvent() {
    analytics_sdk::DesignEvent(runtime(), MultiplierUsedEvent);
}

void EventManager::LogUsedWeaponEvent(int level) {
    std::string text(WeaponUsedEvent);
    // Swaps the three characters of the placeholder for the number, so level 7 gives
    // "Weapon_Used:Level:7". The text must keep its "{0}": without it find returns npos and
    // replace throws std::out_of_range.
    text.replace(text.find("{0}"), 3, std::to_string(level));
    analytics_sdk::DesignEvent(runtime(), text);
}

void EventManager::LogOnboardingFinishedEvent() {
    analytics_sdk::DesignEvent(runtime(), OnboardingFinishedEvent);
}

void EventManager::LogLevelSkipEvent(const std::string& level) {
    // The level goes straight after the text's closing colon: "12" is sent as "Level_Skipped:12".
    analytics_sdk::DesignEvent(runtime(), std::string(LevelSkippedEvent) + level);
}

// A restart is reported with the skip text; intended.
void EventManager::LogLevelRestartEvent(const std::string& level) {
    analytics_sdk::DesignEvent(runtime(), std::string(LevelSkippedEvent) + level);
}

void EventManager::LogSoundOnEvent() {
    analytics_sdk::DesignEvent(runtime(), SoundOnEvent);
}
void EventManager::LogSoundOffEvent() {
    analytics_sdk::DesignEvent(runtime(), SoundOffEvent);
}
void EventManager::LogVibrationOnEvent() {
    analytics_sdk::DesignEvent(runtime(), VibrationOnEvent);
}
void EventManager::LogVibrationOffEvent() {
    analytics_sdk::DesignEvent(runtime(), VibrationOffEvent);
}
