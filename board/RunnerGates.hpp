#pragma once

// What the board asks of the runner. In a scene without the track or the fighter (a board-only test
// scene), and before the level's track has been built, there is no run to start.
namespace runnergates {

// Sets the fighter running if it stands at the first waypoint of a section. Returns false, doing
// nothing, while there is no built track, so that the caller can ask again once there is one.
bool startRunAtFirstWaypoint();

} // namespace runnergates
