/*
 * Drives one enemy's label: SetHealth() changes the number, bar width and animation at once and
 * starts the flash delay, which update() then counts down through FollowHealthBar().
 */
#include "flow/VrelCharacterUI.hpp"

#include "engine/Camera.hpp"
#include "flow/TrailingFlash.hpp"

namespace Vrelmont {

// A clone begins with its original's references, so each part of the label is remapped here;
// mainCamera is left out because start() looks it up.
void VrelCharacterUI::remapRefs(const engine::CloneMap& map) {
    map.remap(thisTranform);
    map.remap(enemyUI);
    map.remap(enemyUIAnimator);
    map.remap(enemyNameText);
    map.remap(enemyHealthText);
    map.remap(enemyHealthBar);
    map.remap(enemyHealthFlash);
}

void VrelCharacterUI::start() {
    thisTranform = object();
    engine::Camera* camera = engine::Camera::main(runtime());
    mainCamera = camera ? &camera->object() : nullptr;
}

void VrelCharacterUI::update() {
    // A scene without a main camera (a small test scene) leaves the label as it is.
    if (mainCamera && thisTranform)
        thisTranform->transform.lookAt(mainCamera->transform.position());
    if (enemyHealthBar)
        FollowHealthBar(enemyHealthFlash.get(), *enemyHealthBar, enemyFlashDelay, runtime().time().deltaTime);
}

void VrelCharacterUI::SetName(const std::string& setValue) {
    enemyNameText->text = setValue;
}

void VrelCharacterUI::SetHealth(float setValue, float healthMax) {
    enemyHealthText->text = std::to_string(engine::roundHalfEven(setValue));
    // 30 of 120 health gives a quarter of the full 300, a width of 75.
    enemyHealthBar->setWidth(setValue / healthMax * healthBarSize);
    enemyFlashDelay = healthFlashHold;
    enemyUIAnimator->play(setValue <= 0 ? "Outro" : "Bounce");
}

} // namespace Vrelmont
