#pragma once

#include "content/Texts.hpp"

#include <array>

// Every line of text the game shows, each key once; the text file must hold exactly these.
namespace textkeys {

inline constexpr content::TextKey winTitle{"win.title"};
inline constexpr content::TextKey winContinue{"win.continue"};
inline constexpr content::TextKey loseTitle{"lose.title"};
inline constexpr content::TextKey loseRetry{"lose.retry"};
inline constexpr content::TextKey settingsTitle{"settings.title"};
inline constexpr content::TextKey settingsSound{"settings.sound"};
inline constexpr content::TextKey settingsVibration{"settings.vibration"};
inline constexpr content::TextKey settingsDone{"settings.done"};
inline constexpr content::TextKey rateTitle{"rate.title"};
inline constexpr content::TextKey rateMessage{"rate.message"};
inline constexpr content::TextKey rateYes{"rate.yes"};
inline constexpr content::TextKey rateLater{"rate.later"};
inline constexpr content::TextKey tutorialFirst{"tutorial.first"};
inline constexpr content::TextKey tutorialSecond{"tutorial.second"};
inline constexpr content::TextKey hudPlayer{"hud.player"};
inline constexpr content::TextKey hudEnemy{"hud.enemy"};
inline constexpr content::TextKey hudPower{"hud.power", 1};
inline constexpr content::TextKey hudWeapon{"hud.weapon", 1};
inline constexpr content::TextKey hudLevel{"hud.level", 1};

inline constexpr std::array all{
    winTitle,     winContinue, loseTitle,   loseRetry, settingsTitle, settingsSound, settingsVibration,
    settingsDone, rateTitle,   rateMessage, rateYes,   rateLater,     tutorialFirst, tutorialSecond,
    hudPlayer,    hudEnemy,    hudPower,    hudWeapon, hudLevel};

} // namespace textkeys
