/*
 * Builds the table of callbacks through which the runner acts on the level, the board, the end
 * screens, the heads-up display, the weapon bar and the rating prompt, and hands it over in one
 * connect call. The callbacks capture nothing: each finds its target when it is called, through a
 * static instance, a search of the runtime or a component the caller passes in. Passed components
 * arrive as plain engine::Component pointers and are cast back to the flow's types here, so the
 * runner's side of the table names none of those types.
 */
#include "board/GridController.hpp"
#include "content/GateWiring.hpp"
#include "engine/Saturating.hpp"
#include "flow/LevelController.hpp"
#include "flow/RateGame.hpp"
#include "flow/VrelCharacterUI.hpp"
#include "flow/VrelRunnerInterface.hpp"
#include "flow/VrelUIManager.hpp"
#include "flow/WeaponProgressBar.hpp"
#include "game/SavedKeys.hpp"
#include "runner/RunnerGates.hpp"

#include <string>

namespace content {

namespace {

using Vrelmont::VrelCharacterUI;
using Vrelmont::VrelRunnerInterface;
using Vrelmont::VrelUIManager;

// What the runner holds as a plain component is the flow's; one that is gone, or of another kind,
// reads as a missing reference, as the runner's own typed reference read before.
engine::Ref<LevelController> levelControllerOf(engine::Component* level) {
    // The cast gives null both for a null pointer and for a component of another type, so callers
    // have a single case to test.
    return dynamic_cast<LevelController*>(level);
}

// Dereferences through engine::Ref and not through the cast's raw result, so a missing or mistyped
// label meets Ref's handling of an empty reference.
VrelCharacterUI& labelOf(engine::Component* label) {
    return *engine::Ref<VrelCharacterUI>(dynamic_cast<VrelCharacterUI*>(label));
}

runnergates::Gates runnerGates() {
    runnergates::Gates gates;
    // The result comes back as the base type, the form in which levelIsOver and coinTemplate take
    // a level.
    gates.findLevelController = [](engine::Runtime& runtime) -> engine::Component* {
        return runtime.findFirst<LevelController>();
    };
    // A missing level counts as not over.
    gates.levelIsOver = [](engine::Component* level) {
        const LevelController* controller = levelControllerOf(level).get();
        return controller && controller->isGameOver;
    };
    // The spelled-out return type keeps this a reference into the controller; a deduced one would
    // return a copy. The reference is good only while that controller lives.
    gates.coinTemplate = [](engine::Component* level) -> const engine::Template& {
        return levelControllerOf(level)->coinTemplate;
    };
    // Without a controller the saved key's default stands in, so the caller gets a level number in
    // either case.
    gates.levelFileID = [] {
        const LevelController* level = LevelController::_instance.get();
        return level ? level->levelID : savedkeys::levelID.defaultValue;
    };
    // Reports the controller's level, a separate field from the levelID that levelFileID gives. An
    // empty result means there is no controller, which a caller can tell apart from a level or
    // attempt count of zero.
    gates.playedLevel = []() -> std::optional<runnergates::PlayedLevel> {
        const LevelController* level = LevelController::_instance.get();
        if (!level)
            return std::nullopt;
        return runnergates::PlayedLevel{level->level, level->attempts};
    };
    // Sets the flag that levelIsOver reads, on the static instance and not on a component passed
    // in.
    gates.markLevelOver = [] {
        if (auto* level = LevelController::_instance.get())
            level->isGameOver = true;
    };
    gates.nextLevelAfter = [](float delay) {
        if (auto* level = LevelController::_instance.get()) {
            // Attempts count from the saved key's default, as in a new game.
            constexpr int firstAttempt = savedkeys::attempts.defaultValue;
            // The step is queued by method name, so the text must match the one the controller
            // answers to.
            level->invoke("NextLevel", delay);
            level->attempts = firstAttempt;
            // The reset goes to the field and the preferences alike, so a count read back later
            // agrees with the one in memory.
            level->runtime().prefs().setInt(level->storeKey_attempts, firstAttempt);
        }
    };
    gates.restartLevelAfter = [](float delay) {
        if (auto* level = LevelController::_instance.get()) {
            // The raised count is stored before the restart is queued: 2 attempts become 3 in the
            // preferences, and the field takes what setInt returns. The saturating add holds the
            // count at the largest int instead of overflowing.
            level->attempts = level->runtime().prefs().setInt(level->storeKey_attempts,
                                                              engine::saturatingAdd(level->attempts, 1));
            level->invoke("RestartLevel", delay);
        }
    };

    gates.hideBoard = [] {
        if (auto* board = GridController::Instance.get())
            board->HideGrid();
    };

    gates.showWinScreen = [] {
        if (auto* screens = VrelUIManager::Instance.get())
            screens->ShowWinScreen();
    };
    gates.showLoseScreen = [] {
        if (auto* screens = VrelUIManager::Instance.get())
            screens->ShowLoseScreen();
    };

    // The display callbacks from here to hideEnemyPanel do nothing while no display exists, so the
    // runner can report a value without asking first.
    gates.showLevelNumber = [](int level) {
        if (auto* hud = VrelRunnerInterface::Instance.get())
            hud->SetLevel(level);
    };
    gates.showProgress = [] {
        if (auto* hud = VrelRunnerInterface::Instance.get())
            hud->UpdateProgress();
    };
    gates.showTrackFinished = [] {
        if (auto* hud = VrelRunnerInterface::Instance.get())
            hud->WinProgress();
    };
    gates.showPlayerName = [](std::string_view name) {
        if (auto* hud = VrelRunnerInterface::Instance.get())
            hud->SetPlayerName(std::string(name));
    };
    gates.showPlayerHealth = [](float health, float healthMax, bool isHurt) {
        if (auto* hud = VrelRunnerInterface::Instance.get())
            hud->SetPlayerHealth(health, healthMax, isHurt);
    };
    gates.showPower = [](int power) {
        if (auto* hud = VrelRunnerInterface::Instance.get())
            hud->SetPower(power);
    };
    gates.showCoins = [](int coins) {
        if (auto* hud = VrelRunnerInterface::Instance.get())
            hud->coinText->text = std::to_string(coins);
    };
    gates.showHitDamage = [](int damage, float force) {
        if (auto* hud = VrelRunnerInterface::Instance.get())
            hud->HitDamageEffect(damage, force);
    };
    // Hides the display's own enemy panel; the label floating over an enemy is switched by
    // showEnemyLabel.
    gates.hideEnemyPanel = [] {
        if (auto* hud = VrelRunnerInterface::Instance.get())
            hud->enemyUI->setActive(false);
    };

    // Each enemy is built with its own label, so the caller says which one. Only the panel inside
    // it is switched: the VrelCharacterUI sits on the panel's parent and stays active, ready to
    // show it again.
    gates.showEnemyLabel = [](engine::Component* label, bool shown) {
        labelOf(label).enemyUI->setActive(shown);
    };
    gates.nameEnemyLabel = [](engine::Component* label, std::string_view name) {
        labelOf(label).SetName(std::string(name));
    };
    gates.showEnemyHealth = [](engine::Component* label, float health, float healthMax) {
        labelOf(label).SetHealth(health, healthMax);
    };

    // The amount is added to the present value: a bar at 0.4 charged by 0.1 is set to 0.5.
    gates.chargeWeaponBar = [](float amount) {
        if (auto* bar = WeaponProgressBar::Instance.get())
            bar->SetValue(bar->value + amount);
    };
    gates.resetWeaponBar = [] {
        if (auto* bar = WeaponProgressBar::Instance.get())
            bar->ResetProgressBar();
    };
    gates.nameWeapon = [](std::string_view name) { WeaponProgressBar::Instance->NameWeapon(name); };
    gates.showWeaponBlows = [](int blowsLeft) {
        if (auto* bar = WeaponProgressBar::Instance.get())
            bar->ShowBlowsLeft(blowsLeft);
    };

    // Both numbers are read at the moment of the call; an empty result means there is no RateGame
    // to ask.
    gates.ratingPrompt = []() -> std::optional<runnergates::RatingPrompt> {
        const RateGame* rate = RateGame::Instance.get();
        if (!rate)
            return std::nullopt;
        return runnergates::RatingPrompt{rate->firstShowIndex, rate->showFrequency};
    };
    gates.showRatingPrompt = [] {
        if (auto* rate = RateGame::Instance.get())
            rate->ShowRateApp();
    };
    return gates;
}

} // namespace

void connectRunnerGates() {
    // Nothing in the table points at a scene's objects, so it does not go stale when a level is
    // loaded anew.
    runnergates::connect(runnerGates());
}

} // namespace content
