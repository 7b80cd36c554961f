#pragma once

#include "engine/Runtime.hpp"

namespace Vrelmont {
class VrelEnemy;
}

// A point of the track the fighter runs to; it may be guarded by an enemy, either placed in the
// section template or created from `spawnEnemy` when the waypoint starts.
class VrelWaypoint : public engine::Component {
public:
    // How far ahead of its waypoint a guard stands, whether spawned or placed in the section template.
    static constexpr float guardDistance = 2;

    engine::Ref<Vrelmont::VrelEnemy> enemy;
    engine::Template spawnEnemy;

    // Creates the guard `guardDistance` ahead of the waypoint (along the template's facing), turned
    // back toward it.
    void SpawnEnemy();

protected:
    void start() override;
};
