/*
 * Defines compile-time keys for looking up player-facing text, pairing the name used in the
 * language files with the number of "{}" its line must hold. The loader in content/Texts.cpp
 * searches the array at the end for the names it finds in a language file, compares the slot
 * counts, and walks the array again after the English file to report gaps. Code that shows text
 * passes a constant to Texts::operator[]. A new key therefore needs both a constant and an entry
 * in the array.
 */
#pragma once

#include "content/Texts.hpp"

#include <array>

// Every line of text the game shows, each key once; the text file must hold exactly these.
namespace textkeys {

using content::TextKey;

// Keys written without a second value keep the default of 0 slots, so a "{}" in their text is
// reported as a fault too.
inline constexpr TextKey winTitle{"win.title"};
inline constexpr TextKey winContinue{"win.continue"};
inline constexpr TextKey loseTitle{"lose.title"};
inline constexpr TextKey loseRetry{"lose.retry"};
inline constexpr TextKey pauseTitle{"pause.title"};
inline constexpr TextKey pauseResume{"pause.resume"};
inline constexpr TextKey pauseSettings{"pause.settings"};
inline constexpr TextKey pauseRestart{"pause.restart"};
inline constexpr TextKey pauseQuit{"pause.quit"};
inline constexpr TextKey settingsTitle{"settings.title"};
inline constexpr TextKey settingsSound{"settings.sound"};
inline constexpr TextKey settingsEffects{"settings.effects"};
inline constexpr TextKey settingsMusic{"settings.music"};
inline constexpr TextKey settingsVibration{"settings.vibration"};
inline constexpr TextKey settingsReduceFlashing{"settings.reduceFlashing"};
inline constexpr TextKey settingsDone{"settings.done"};
inline constexpr TextKey rateTitle{"rate.title"};
inline constexpr TextKey rateMessage{"rate.message"};
inline constexpr TextKey rateYes{"rate.yes"};
inline constexpr TextKey rateLater{"rate.later"};
inline constexpr TextKey tutorialFirst{"tutorial.first"};
inline constexpr TextKey tutorialSecond{"tutorial.second"};
inline constexpr TextKey tutorialSecondFists{"tutorial.second.fists"};
inline constexpr TextKey tutorialSecondDownwardFists{"tutorial.second.downwardFists"};
inline constexpr TextKey tutorialSecondHearts{"tutorial.second.hearts"};
inline constexpr TextKey tutorialSecondKicks{"tutorial.second.kicks"};
inline constexpr TextKey hudPlayer{"hud.player"};
inline constexpr TextKey hudEnemy{"hud.enemy"};
// The 1 demands exactly one "{}". A text such as "Power {}" passes, while "Power" has 0 slots, is
// reported and is not stored.
inline constexpr TextKey hudPower{"hud.power", 1};
inline constexpr TextKey hudWeapon{"hud.weapon", 1};
inline constexpr TextKey hudLevel{"hud.level", 1};
// The singular takes a slot just as the plural does, so a text that spells the number out is
// refused.
inline constexpr TextKey weaponBlowLeft{"weapon.blowLeft", 1};
inline constexpr TextKey weaponBlowsLeft{"weapon.blowsLeft", 1};
inline constexpr TextKey weaponBat{"weapon.bat"};
inline constexpr TextKey weaponSword{"weapon.sword"};
inline constexpr TextKey weaponBottle{"weapon.bottle"};
inline constexpr TextKey weaponPipe{"weapon.pipe"};

// The element count is deduced from the list, so adding a key needs no size change. A constant
// left out here still compiles, but its line in the file is then rejected as unknown and the
// screen shows the bare key.
inline constexpr std::array all{winTitle,
                                winContinue,
                                loseTitle,
                                loseRetry,
                                pauseTitle,
                                pauseResume,
                                pauseSettings,
                                pauseRestart,
                                pauseQuit,
                                settingsTitle,
                                settingsSound,
                                settingsEffects,
                                settingsMusic,
                                settingsVibration,
                                settingsReduceFlashing,
                                settingsDone,
                                rateTitle,
                                rateMessage,
                                rateYes,
                                rateLater,
                                tutorialFirst,
                                tutorialSecond,
                                tutorialSecondFists,
                                tutorialSecondDownwardFists,
                                tutorialSecondHearts,
                                tutorialSecondKicks,
                                hudPlayer,
                                hudEnemy,
                                hudPower,
                                hudWeapon,
                                hudLevel,
                                weaponBlowLeft,
                                weaponBlowsLeft,
                                weaponBat,
                                weaponSword,
                                weaponBottle,
                                weaponPipe};

} // namespace textkeys
