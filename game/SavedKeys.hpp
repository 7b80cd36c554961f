#pragma once

#include <array>
#include <string_view>

// The player's progress and settings as the preferences hold them: each key once, with the value it
// reads as when absent and the range it is kept in (a damaged value reads as the default). Every
// subsystem reads these keys; this is the one header they all share.
struct SavedKey {
    std::string_view name;
    int defaultValue;
    int min;
    int max;
};

namespace savedkeys {

inline constexpr int maxLevel = 1'000'000;
inline constexpr int maxCoins = 1'000'000'000;

inline constexpr SavedKey level{"LEVEL", 1, 1, maxLevel};
inline constexpr SavedKey levelID{"LEVELID", 1, 1, maxLevel};
inline constexpr SavedKey attempts{"ATTEMPTS", 1, 1, maxLevel};
inline constexpr SavedKey coins{"coins", 0, 0, maxCoins};
inline constexpr SavedKey soundFx{"SettingsSoundFx", 1, 0, 1};
inline constexpr SavedKey vibrations{"SettingsVibrations", 1, 0, 1};
inline constexpr SavedKey alreadyRated{"AlreadyRated", 0, 0, 1};
inline constexpr SavedKey finishedOnboarding{"FinishedOnboarding", 0, 0, 1};
// 0: the analytics and attribution reports are not written (they never leave the machine anyway).
inline constexpr SavedKey telemetry{"Telemetry", 1, 0, 1};

inline constexpr std::array all{level,      levelID,      attempts,           coins,    soundFx,
                                vibrations, alreadyRated, finishedOnboarding, telemetry};

} // namespace savedkeys
