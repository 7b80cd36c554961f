/*
 * Forwards two questions through a table of function pointers, testing each pointer before the
 * call.
 */
#include "feedback/FeedbackGates.hpp"

namespace feedbackgates {

namespace {

// Value-initialised, so both pointers are null until connect runs.
Gates connected{};

} // namespace

void connect(const Gates& gates) {
    connected = gates;
}

bool vibrationsEnabled() {
    return connected.vibrationsEnabled && connected.vibrationsEnabled();
}

const engine::Object* heldWeapon() {
    return connected.heldWeapon ? connected.heldWeapon() : nullptr;
}

} // namespace feedbackgates
