/*
 * Forwards each runner call through a table of function pointers, so this code needs no knowledge
 * of the components behind them. connect fills the table, and until then every pointer is null.
 * Calls without a result go through tell, which skips a null gate, while calls that return
 * something choose their own fallback. The table is shared by the whole program and is read anew
 * on each call, so a later connect takes effect at once.
 */
#include "runner/RunnerGates.hpp"

#include "engine/Ref.hpp"
#include "game/SavedKeys.hpp"

#include <utility>

namespace runnergates {

namespace {
// Holds a copy of the pointers, so the Gates passed to connect need not outlive that call.
Gates connected;

// Calls the gate when connected; otherwise nothing happens.
template <class... Params, class... Args> void tell(void (*gate)(Params...), Args&&... args) {
    // The gate's parameter types and the argument types are deduced separately, so an argument
    // only has to convert to its parameter.
    if (gate)
        gate(std::forward<Args>(args)...);
}
} // namespace

void connect(const Gates& gates) {
    connected = gates;
}

engine::Component* findLevelController(engine::Runtime& runtime) {
    return connected.findLevelController ? connected.findLevelController(runtime) : nullptr;
}

bool levelIsOver(engine::Component* level) {
    // A null level is still passed to a connected gate, which has to answer false for it.
    return connected.levelIsOver && connected.levelIsOver(level);
}

const engine::Template& coinTemplate(engine::Component* level) {
    // The result is a reference, so there is no empty value to fall back on as in the other
    // queries; a missing gate has to throw.
    if (!connected.coinTemplate)
        throw engine::MissingReference("enemy: no level controller to drop coins from");
    return connected.coinTemplate(level);
}

int levelFileID() {
    // Unconnected, this gives 1, the default of the saved key.
    return connected.levelFileID ? connected.levelFileID() : savedkeys::levelID.defaultValue;
}

std::optional<PlayedLevel> playedLevel() {
    return connected.playedLevel ? connected.playedLevel() : std::nullopt;
}

void markLevelOver() {
    tell(connected.markLevelOver);
}

void nextLevelAfter(float delay) {
    tell(connected.nextLevelAfter, delay);
}

void restartLevelAfter(float delay) {
    tell(connected.restartLevelAfter, delay);
}

void hideBoard() {
    tell(connected.hideBoard);
}

void showWinScreen() {
    tell(connected.showWinScreen);
}

void showLoseScreen() {
    tell(connected.showLoseScreen);
}

void showLevelNumber(int level) {
    tell(connected.showLevelNumber, level);
}

void showProgress() {
    tell(connected.showProgress);
}

void showTrackFinished() {
    tell(connected.showTrackFinished);
}

void showPlayerName(std::string_view name) {
    tell(connected.showPlayerName, name);
}

void showPlayerHealth(float health, float healthMax, bool isHurt) {
    tell(connected.showPlayerHealth, health, healthMax, isHurt);
}

void showPower(int power) {
    tell(connected.showPower, power);
}

void showCoins(int coins) {
    tell(connected.showCoins, coins);
}

void showHitDamage(int damage, float force) {
    tell(connected.showHitDamage, damage, force);
}

void hideEnemyPanel() {
    tell(connected.hideEnemyPanel);
}

void showEnemyLabel(engine::Component* label, bool shown) {
    tell(connected.showEnemyLabel, label, shown);
}

void nameEnemyLabel(engine::Component* label, std::string_view name) {
    tell(connected.nameEnemyLabel, label, name);
}

void showEnemyHealth(engine::Component* label, float health, float healthMax) {
    tell(connected.showEnemyHealth, label, health, healthMax);
}

void chargeWeaponBar(float amount) {
    tell(connected.chargeWeaponBar, amount);
}

void resetWeaponBar() {
    tell(connected.resetWeaponBar);
}

void nameWeapon(std::string_view name) {
    tell(connected.nameWeapon, name);
}

// The count passes through unchanged, including the -1 that means no weapon is in hand.
void showWeaponBlows(int blowsLeft) {
    tell(connected.showWeaponBlows, blowsLeft);
}

std::optional<RatingPrompt> ratingPrompt() {
    return connected.ratingPrompt ? connected.ratingPrompt() : std::nullopt;
}

void showRatingPrompt() {
    tell(connected.showRatingPrompt);
}

} // namespace runnergates
