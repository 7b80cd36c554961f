#pragma once

#include "engine/Ui.hpp"

// The flash bar behind a health bar: after each change it holds its old size for the delay that
// the change set, then closes the gap with an exponential ease of rate 5 per second. Runs once per
// frame on scaled game time, so slow motion slows it. A missing flash rectangle does nothing.
void FollowHealthBar(engine::UiRect* flash, const engine::UiRect& bar, float& flashDelay, float deltaTime);

// Seconds the flash holds after each change of its bar.
inline constexpr float healthFlashHold = 0.5f;
