/*
 * Moves the player through the levels by saving the progress and then reloading one and the same
 * scene, whose new controller reads the values back in awake(). The delayed calls, the end-screen
 * buttons and the pause menu's restart all end in NextLevel() or RestartLevel(), which save first
 * and request the load last. The button and menu entries add a guard on the game-over flag and on
 * a pending load.
 */
#include "flow/LevelController.hpp"

#include "engine/Saturating.hpp"
#include "engine/Singleton.hpp"
#include "feedback/EventManager.hpp"
#include "feedback/PublisherKit.hpp"
#include "flow/VrelRunnerInterface.hpp"

#include <array>

std::span<const engine::NamedCall> LevelController::namedCalls() const {
    static constexpr std::array calls{
        engine::NamedCall{"NextLevel", &engine::callMember<&LevelController::NextLevel>},
        engine::NamedCall{"RestartLevel", &engine::callMember<&LevelController::RestartLevel>}};
    return calls;
}

void LevelController::awake() {
    // When the claim fails, the object is given up before any preference is read, so its fields
    // keep their defaults.
    if (!engine::claimSingleton(_instance, *this)) {
        runtime().destroy(object());
        return;
    }
    engine::Prefs& prefs = runtime().prefs();
    level = prefs.getInt(storeKey_level, savedkeys::level.defaultValue);
    levelID = prefs.getInt(storeKey_levelID, savedkeys::levelID.defaultValue);
    attempts = prefs.getInt(storeKey_attempts, savedkeys::attempts.defaultValue);
    auto* hud = Vrelmont::VrelRunnerInterface::Instance.get();
    runtime().log().debug("LevelController: HUD " + (hud ? hud->object().name : std::string("(none)")) +
                          ", level " + std::to_string(level));
}

void LevelController::start() {
    publisher_kit::HideDebugOverlay(runtime());
}

void LevelController::NextLevel() {
    // The sum stops at the largest int instead of wrapping round, and the field takes what
    // setInt() returns.
    level = runtime().prefs().setInt(storeKey_level, engine::saturatingAdd(level, 1));
    levelID = runtime().prefs().setInt(storeKey_levelID, engine::saturatingAdd(levelID, 1));
    runtime().loadScene(sceneName);
}

void LevelController::RestartLevel() {
    runtime().prefs().setInt(storeKey_level, level);
    runtime().prefs().setInt(storeKey_levelID, levelID);
    runtime().loadScene(sceneName);
}

void LevelController::UpdateLevel(int newLevel) {
    level = newLevel;
    runtime().prefs().setInt(storeKey_level, level);
}

void LevelController::ContinueToNextLevel() {
    if (!isGameOver || runtime().isSceneLoadPending())
        return;
    // Cancelled first, because a delayed call firing before the load at the end of the frame would
    // add a second step: level 5 would become 7.
    cancelInvoke("NextLevel");
    NextLevel();
}

void LevelController::RetryLevel() {
    if (!isGameOver || runtime().isSceneLoadPending())
        return;
    cancelInvoke("RestartLevel");
    RestartLevel();
}

void LevelController::RestartAttempt() {
    if (isGameOver || runtime().isSceneLoadPending())
        return;
    // Reported before the reload, with the level still in play; without an event manager the
    // restart simply goes unreported.
    if (EventManager* events = EventManager::_instance.get())
        events->LogLevelRestartEvent(std::to_string(level));
    RestartLevel();
}
