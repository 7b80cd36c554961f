/*
 * Hands the feedback gates two functions that read the vibration setting and the fighter's weapon
 * when called, not when connected.
 */
#include "content/GateWiring.hpp"

#include "feedback/FeedbackGates.hpp"
#include "flow/VrelSettings.hpp"
#include "runner/VrelCharacter.hpp"

namespace content {

namespace {

bool vibrationsEnabled() {
    return Vrelmont::VrelSettings::VibrationsEnabled;
}

const engine::Object* heldWeapon() {
    const auto* fighter = Vrelmont::VrelCharacter::Instance.get();
    // A missing fighter and an unarmed one both give null.
    if (!fighter || !fighter->hasWeapon)
        return nullptr;
    return fighter->currentWeapon.get();
}

} // namespace

void connectFeedbackGates() {
    feedbackgates::connect({
        .vibrationsEnabled = vibrationsEnabled,
        .heldWeapon = heldWeapon,
    });
}

} // namespace content
