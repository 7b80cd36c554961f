#pragma once

#include "engine/Object.hpp"

// What sound and haptics ask of the game flow and the runner. content/ connects these to the scene's
// components. Unconnected (feedback alone) no setting has been read and there is no fighter, and each
// question gets the answer named beside it.
namespace feedbackgates {

struct Gates {
    // Whether the player has vibrations switched on. Unconnected: off, as before the settings are read.
    bool (*vibrationsEnabled)();
    // The weapon the fighter holds, whose tag names its material; null while the fighter is absent or
    // fights bare-handed. Unconnected: null, bare fists.
    const engine::Object* (*heldWeapon)();
};

// Replaces every gate at once; a null pointer leaves that one unconnected.
void connect(const Gates& gates);

bool vibrationsEnabled();
const engine::Object* heldWeapon();

} // namespace feedbackgates
