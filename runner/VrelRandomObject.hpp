#pragma once

#include "engine/Runtime.hpp"

#include <vector>

namespace Vrelmont {

// A holder of weapon models that shows one of them, picked at random. For the fighter's holder the
// model on show becomes the fighter's current weapon once the weapon bar names it.
class VrelRandomObject : public engine::Component {
public:
    engine::Ref<engine::Object> objectsContainer;
    std::vector<engine::Ref<engine::Object>> objects;
    int currentWeapon = -1;

    void ActivateWeapon(bool isEnemy);
    // Picks anew (it may repeat), arms the fighter's current weapon with it and writes its object
    // name into the weapon bar's label.
    void ShowWeaponName();

protected:
    void awake() override;
};

} // namespace Vrelmont
