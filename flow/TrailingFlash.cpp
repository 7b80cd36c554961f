/*
 * Lets a flash rectangle catch up with its bar, one step per call, once the hold has run out.
 */
#include "flow/TrailingFlash.hpp"

#include <algorithm>

void FollowHealthBar(engine::UiRect* flash, const engine::UiRect& bar, float& flashDelay, float deltaTime) {
    if (!flash)
        return;
    engine::Vec2 gap = bar.size() - flash->size();
    if (gap.x * gap.x + gap.y * gap.y < 1e-10f)
        return;
    if (flashDelay > 0) {
        flashDelay -= deltaTime;
        return;
    }
    // Capped at 1, so a frame longer than 0.2 s lands on the target instead of overshooting.
    float t = std::min(deltaTime * 5, 1.0f);
    flash->setSize(flash->size() + gap * t);
}
