#include "board/GridController.hpp"
#include "engine/Saturating.hpp"
#include "feedback/EventManager.hpp"
#include "feedback/VibrationManager.hpp"
#include "feedback/VrelAudioManager.hpp"
#include "flow/LevelController.hpp"
#include "flow/VrelUIManager.hpp"
#include "runner/VrelCharacter.hpp"
#include "runner/VrelEnemy.hpp"

#include <string>

namespace Vrelmont {

namespace {
constexpr float reloadDelay = 3;
constexpr float loserSoundDelay = 1;
} // namespace

void VrelCharacter::Win() {
    auto* audio = VrelAudioManager::Instance.get();
    if (audio)
        audio->PlaySound(audio->WinSound);
    if (auto* haptics = VibrationManager::_instance.get())
        haptics->SuccessHaptic();

    isMoving = false;
    speedMultiplier = 1;
    dashEffect->stop();

    auto* level = LevelController::_instance.get();
    if (level)
        level->isGameOver = true;
    if (auto* board = GridController::Instance.get())
        board->HideGrid();

    thisAnimator->setBool("IsMoving", false);
    thisAnimator->setFloat("MoveSpeed", 0);

    if (auto* screens = VrelUIManager::Instance.get())
        screens->ShowWinScreen();

    thisAnimator->play("Win1");
    if (audio)
        audio->PlaySound(audio->Victory_Male04);

    if (!level)
        return;
    if (auto* events = EventManager::_instance.get())
        events->LogLevelFinishEvent(level->level, level->attempts);
    level->invoke("NextLevel", reloadDelay);
    level->attempts = 1;
    runtime().prefs().setInt(level->storeKey_attempts, 1);
}

void VrelCharacter::Lose() {
    if (auto* haptics = VibrationManager::_instance.get())
        haptics->WarningHaptic();
    if (auto* screens = VrelUIManager::Instance.get())
        screens->ShowLoseScreen();

    thisAnimator->play("PlayerLose");
    if (currentEnemy)
        currentEnemy->thisAnimator->play("Win" + std::to_string(runtime().random().range(1, 4)));

    if (auto* audio = VrelAudioManager::Instance.get()) {
        audio->PlaySound(audio->RandomClip(audio->Death_Male5Sounds));
        audio->PlaySoundDelayed(audio->Loser_Male04, loserSoundDelay);
    }

    auto* level = LevelController::_instance.get();
    if (!level)
        return;
    if (auto* events = EventManager::_instance.get())
        events->LogLevelFailEvent(level->level, level->attempts);
    level->attempts =
        runtime().prefs().setInt(level->storeKey_attempts, engine::saturatingAdd(level->attempts, 1));
    level->invoke("RestartLevel", reloadDelay);
}

} // namespace Vrelmont
