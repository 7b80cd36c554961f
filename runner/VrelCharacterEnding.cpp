/*
 * Closes a level for the fighter, won or lost. Win and Lose first put on the show (haptics,
 * screen, animation, sounds), then read which level was played; with one at hand they log the
 * result and schedule the next level or a restart, and without one they stop there. Sound, haptics
 * and logging go through managers that may be absent, so each is checked before use.
 */
#include "feedback/EventManager.hpp"
#include "feedback/VibrationManager.hpp"
#include "feedback/VrelAudioManager.hpp"
#include "runner/RunnerGates.hpp"
#include "runner/VrelCharacter.hpp"
#include "runner/VrelEnemy.hpp"

#include <optional>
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

    // The fighter may still be dashing at speedMultiplier 3, so the run is reset here; update()
    // would otherwise carry it on to its target.
    isMoving = false;
    speedMultiplier = 1;
    dashEffect->stop();

    runnergates::markLevelOver();
    runnergates::hideBoard();

    thisAnimator->setBool("IsMoving", false);
    thisAnimator->setFloat("MoveSpeed", 0);

    runnergates::showWinScreen();

    thisAnimator->play("Win1");
    if (audio)
        audio->PlaySound(audio->Victory_Male04);

    const std::optional<runnergates::PlayedLevel> played = runnergates::playedLevel();
    if (!played)
        return;
    if (auto* events = EventManager::_instance.get())
        events->LogLevelFinishEvent(played->level, played->attempts);
    runnergates::nextLevelAfter(reloadDelay);
}

// HurtPlayer has already stopped the fighter, marked the level over and hidden the board before it
// schedules this by name.
void VrelCharacter::Lose() {
    if (auto* haptics = VibrationManager::_instance.get())
        haptics->WarningHaptic();
    runnergates::showLoseScreen();

    thisAnimator->play("PlayerLose");
    // The upper end of an integer range is left out, so this plays Win1, Win2 or Win3.
    if (currentEnemy)
        currentEnemy->thisAnimator->play("Win" + std::to_string(runtime().random().range(1, 4)));

    if (auto* audio = VrelAudioManager::Instance.get()) {
        audio->PlaySound(audio->RandomClip(audio->Death_Male5Sounds));
        audio->PlaySoundDelayed(audio->Loser_Male04, loserSoundDelay);
    }

    const std::optional<runnergates::PlayedLevel> played = runnergates::playedLevel();
    if (!played)
        return;
    if (auto* events = EventManager::_instance.get())
        events->LogLevelFailEvent(played->level, played->attempts);
    runnergates::restartLevelAfter(reloadDelay);
}

} // namespace Vrelmont
