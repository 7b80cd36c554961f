#pragma once

#include "engine/Runtime.hpp"

class VrelWaypoint;

// One piece of the track: scenery with an ordered chain of waypoints (the children of
// `waypointsHolder`), and the position of the run within it.
class VrelSection : public engine::Component {
public:
    engine::Ref<engine::Object> waypointsHolder;
    int waypointIndex = 0;
    engine::Ref<VrelSection> nextSection;
    engine::Ref<VrelSection> previousSection;
    engine::Ref<VrelWaypoint> previousWaypoint;
    engine::Ref<VrelWaypoint> nextWaypoint;

    // The waypoint of child `waypointIndex`; a child without a VrelWaypoint is a set-up error.
    engine::Ref<VrelWaypoint> GetCurrentWaypoint() const;
    int GetCurrentWaypointIndex() const { return waypointIndex; }
    // Advances the run: on within the section (landing when it leaves waypoint 0), a jump to the
    // next section, or the win at the end of the track.
    void NextWaypoint();
};
