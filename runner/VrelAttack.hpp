#pragma once

#include "engine/Object.hpp"

#include <string>

// What an attack move is, with its defaults: the data files read it, VrelAttack carries it.
struct AttackMove {
    int damage = 1;
    std::string attackAnimation = "Attack1";
    std::string enemyAnimation = "Hurt1";
    float duration = 1;
    float hitDelay = 0.3f;
    engine::Vec3 hitForce{0, 0, 1};
};

// One attack move, shared by the fighter and the enemies.
class VrelAttack : public engine::Cloneable<VrelAttack>, public AttackMove {};
