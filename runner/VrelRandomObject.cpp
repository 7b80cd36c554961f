/*
 * Shows one weapon model of a holder and hides the rest. awake gathers the models and may pick one
 * for show; ShowWeaponName picks again, arms the fighter and labels the weapon bar, so the fighter
 * must exist by then.
 */
#include "runner/VrelRandomObject.hpp"

#include "runner/RunnerGates.hpp"
#include "runner/VrelCharacter.hpp"

namespace Vrelmont {

void VrelRandomObject::awake() {
    if (objectsContainer)
        for (engine::Object* child : objectsContainer->children())
            objects.emplace_back(child);
    // -1 asks for a random pick; an index set beforehand is kept, and no model is switched here.
    if (currentWeapon == -1) {
        currentWeapon = runtime().random().range(0, static_cast<int>(objects.size()));
        // The first pick only shows a model: it arms and names nothing.
        ActivateWeapon(true);
    }
}

void VrelRandomObject::ActivateWeapon(bool isEnemy) {
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (static_cast<int>(i) == currentWeapon) {
            objects[i]->setActive(true);
            if (!isEnemy)
                VrelCharacter::Instance->currentWeapon = objects[i];
        } else {
            objects[i]->setActive(false);
        }
    }
}

void VrelRandomObject::ShowWeaponName() {
    currentWeapon = runtime().random().range(0, static_cast<int>(objects.size()));
    ActivateWeapon(false);
    // With no models no index fits: ActivateWeapon's loop had nothing to do, and this stops the
    // lookup below.
    if (currentWeapon >= static_cast<int>(objects.size()))
        throw engine::SetupError("weapon holder \"" + object().name + "\" has no weapon models");
    runnergates::nameWeapon(objects[static_cast<std::size_t>(currentWeapon)]->name);
}

} // namespace Vrelmont
