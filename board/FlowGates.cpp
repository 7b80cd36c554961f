/*
 * Answers from the flow components' shared instances, looked up anew at each call, so an answer
 * follows a component that appears or goes; a missing one gives false or null.
 */
#include "board/FlowGates.hpp"

#include "flow/LevelController.hpp"
#include "flow/OnboardingManager.hpp"

namespace flowgates {

bool tutorialIsActive() {
    const OnboardingManager* onboarding = OnboardingManager::Instance.get();
    return onboarding && onboarding->isActive;
}

bool levelIsOver() {
    const LevelController* level = LevelController::_instance.get();
    return level && level->isGameOver;
}

const Tile* tutorialStartTile() {
    const OnboardingManager* onboarding = OnboardingManager::Instance.get();
    return onboarding ? onboarding->allowedToSelectTile.get() : nullptr;
}

} // namespace flowgates
