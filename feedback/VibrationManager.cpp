/*
 * Puts haptic feedback behind the player's setting and a busy flag. The feedback methods each pass
 * a kind to Play, which plays it, raises isHapticOn and schedules ResetHaptic by name. Until the
 * flag is lowered, further requests are dropped, not queued.
 */
#include "feedback/VibrationManager.hpp"

#include "feedback/FeedbackGates.hpp"

#include <array>

using engine::HapticKind;

std::span<const engine::NamedCall> VibrationManager::namedCalls() const {
    // The name must stay equal to the string Play gives to invoke. The array is static because the
    // returned span only points at it.
    static constexpr std::array calls{
        engine::NamedCall{"ResetHaptic", &engine::callMember<&VibrationManager::ResetHaptic>}};
    return calls;
}

// The newest manager takes the static on purpose, unlike the other singletons.
void VibrationManager::awake() {
    _instance = *this;
}

void VibrationManager::Play(HapticKind kind) {
    if (!feedbackgates::vibrationsEnabled() || isHapticOn)
        return;
    runtime().haptics().play(kind);
    isHapticOn = true;
    // Without this call nothing here would lower isHapticOn again, and later requests would be
    // dropped.
    invoke("ResetHaptic", invokeDelay);
}

void VibrationManager::SelectionHaptic() {
    Play(HapticKind::Selection);
}
void VibrationManager::SuccessHaptic() {
    Play(HapticKind::Success);
}
void VibrationManager::WarningHaptic() {
    Play(HapticKind::Warning);
}
void VibrationManager::FailureHaptic() {
    Play(HapticKind::Failure);
}
void VibrationManager::LightImpactHaptic() {
    Play(HapticKind::LightImpact);
}
// A light impact, not a medium one; intended.
void VibrationManager::MediumImpactHaptic() {
    Play(HapticKind::LightImpact);
}
void VibrationManager::HeavyImpactHaptic() {
    Play(HapticKind::HeavyImpact);
}
void VibrationManager::RigidImpactHaptic() {
    Play(HapticKind::RigidImpact);
}
void VibrationManager::SoftImpactHaptic() {
    Play(HapticKind::SoftImpact);
}

void VibrationManager::ResetHaptic() {
    isHapticOn = false;
}
