#pragma once

#include <optional>
#include <string_view>

namespace engine {
class Component;
class Runtime;
struct Template;
} // namespace engine

// What the runner asks of the rest of the game: the level being played, the board, the screens,
// the head-up display, the enemies' floating labels, the weapon bar and the rating prompt. The
// runner's code calls the functions below; content/ connects them to the scene's components. Each
// line says what the runner gets when nothing is connected; a connected gate answers the same when
// the scene lacks the component it asks (no level controller, no HUD...), unless it says otherwise.
namespace runnergates {

// The level being played: its number and which attempt at it this is.
struct PlayedLevel {
    int level = 0;
    int attempts = 0;
};

// When the rating prompt offers itself: at level `firstShowIndex`, and at every multiple of
// `showFrequency` (never when that is 0).
struct RatingPrompt {
    int firstShowIndex = 0;
    int showFrequency = 0;
};

struct Gates {
    // The level.
    // The scene's first live level controller, for an enemy to hold and ask about; null unconnected.
    engine::Component* (*findLevelController)(engine::Runtime& runtime) = nullptr;
    // Whether that controller says the game is over; false for none, and unconnected.
    bool (*levelIsOver)(engine::Component* level) = nullptr;
    // That controller's coin template; a missing reference (a set-up error) when it is gone, and unconnected.
    const engine::Template& (*coinTemplate)(engine::Component* level) = nullptr;
    // The level file id being played; the saved default level file id unconnected.
    int (*levelFileID)() = nullptr;
    // None unconnected.
    std::optional<PlayedLevel> (*playedLevel)() = nullptr;
    // The level is won or lost: the board and the enemies stop. Nothing unconnected.
    void (*markLevelOver)() = nullptr;
    // Moves on to the next level `delay` game seconds later, counting attempts from 1 again (saved).
    // Nothing unconnected.
    void (*nextLevelAfter)(float delay) = nullptr;
    // Counts one more attempt (saved) and plays the level again `delay` game seconds later. Nothing
    // unconnected.
    void (*restartLevelAfter)(float delay) = nullptr;

    // The board, hidden once the level is over. Nothing unconnected.
    void (*hideBoard)() = nullptr;

    // The end screens. Nothing unconnected.
    void (*showWinScreen)() = nullptr;
    void (*showLoseScreen)() = nullptr;

    // The head-up display. Nothing unconnected.
    void (*showLevelNumber)(int level) = nullptr;
    // One more waypoint passed on the track's progress icons.
    void (*showProgress)() = nullptr;
    // The whole track done.
    void (*showTrackFinished)() = nullptr;
    void (*showPlayerName)(std::string_view name) = nullptr;
    void (*showPlayerHealth)(float health, float healthMax, bool isHurt) = nullptr;
    void (*showPower)(int power) = nullptr;
    void (*showCoins)(int coins) = nullptr;
    // The damage number a blow flies off with.
    void (*showHitDamage)(int damage, float force) = nullptr;
    // The HUD's own enemy panel, hidden when the run goes on after a fight.
    void (*hideEnemyPanel)() = nullptr;

    // An enemy's floating label, the component the enemy holds. Nothing unconnected; connected, a
    // label that is gone is a missing reference (a set-up error).
    void (*showEnemyLabel)(engine::Component* label, bool shown) = nullptr;
    void (*nameEnemyLabel)(engine::Component* label, std::string_view name) = nullptr;
    void (*showEnemyHealth)(engine::Component* label, float health, float healthMax) = nullptr;

    // The weapon charge bar. Nothing unconnected.
    void (*chargeWeaponBar)(float amount) = nullptr;
    void (*resetWeaponBar)() = nullptr;
    // Names the weapon on show in the bar. Connected, a scene without the bar is a missing reference
    // (a set-up error).
    void (*nameWeapon)(std::string_view name) = nullptr;
    // The blows left with the weapon in hand, from 8 on arming down to 0; -1 once it is put away.
    // Nothing unconnected.
    void (*showWeaponBlows)(int blowsLeft) = nullptr;

    // The rating prompt's schedule; none unconnected.
    std::optional<RatingPrompt> (*ratingPrompt)() = nullptr;
    // Nothing unconnected.
    void (*showRatingPrompt)() = nullptr;
};

// Replaces every gate at once; a null pointer leaves that gate unconnected.
void connect(const Gates& gates);

engine::Component* findLevelController(engine::Runtime& runtime);
bool levelIsOver(engine::Component* level);
const engine::Template& coinTemplate(engine::Component* level);
int levelFileID();
std::optional<PlayedLevel> playedLevel();
void markLevelOver();
void nextLevelAfter(float delay);
void restartLevelAfter(float delay);

void hideBoard();

void showWinScreen();
void showLoseScreen();

void showLevelNumber(int level);
void showProgress();
void showTrackFinished();
void showPlayerName(std::string_view name);
void showPlayerHealth(float health, float healthMax, bool isHurt);
void showPower(int power);
void showCoins(int coins);
void showHitDamage(int damage, float force);
void hideEnemyPanel();

void showEnemyLabel(engine::Component* label, bool shown);
void nameEnemyLabel(engine::Component* label, std::string_view name);
void showEnemyHealth(engine::Component* label, float health, float healthMax);

void chargeWeaponBar(float amount);
void resetWeaponBar();
void nameWeapon(std::string_view name);
void showWeaponBlows(int blowsLeft);

std::optional<RatingPrompt> ratingPrompt();
void showRatingPrompt();

} // namespace runnergates
