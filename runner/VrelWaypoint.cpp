/*
 * Creates a waypoint's guard from its template, if one is set, when the waypoint starts.
 */
#include "runner/VrelWaypoint.hpp"

#include "runner/VrelEnemy.hpp"

void VrelWaypoint::start() {
    SpawnEnemy();
}

void VrelWaypoint::SpawnEnemy() {
    if (!spawnEnemy)
        return;
    engine::Object& guard = *runtime().instantiate(spawnEnemy);
    guard.transform.setPosition(transform().position());
    guard.transform.rotateSelf({0, 180, 0});
    // The half turn has reversed the guard's own z axis, so moving by -2 along it leads ahead of
    // the waypoint.
    guard.transform.translateSelf({0, 0, -guardDistance});
    auto* spawned = guard.get<Vrelmont::VrelEnemy>();
    if (!spawned)
        throw engine::SetupError("waypoint \"" + object().name + "\": spawnEnemy has no VrelEnemy");
    enemy = spawned;
}
