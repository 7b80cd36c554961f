#pragma once

#include "engine/Runtime.hpp"

namespace Vrelmont {
class VrelEnemy;
}

// On a limb of an enemy's body: once the dead enemy's body has gone loose, every contact of the
// limb plays a body-fall sound (no rate limit).
class RigidBodyCollide : public engine::Component {
public:
    engine::Ref<Vrelmont::VrelEnemy> thisEnemy;

protected:
    void onEnable() override;
    void onCollisionEnter(const engine::Collision& collision) override;
};
