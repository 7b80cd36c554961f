/*
 * Finds the section's current waypoint and moves the run on. NextWaypoint changes either this
 * section's waypointIndex or the track's sectionIndex, and tells the fighter to land, jump or win.
 */
#include "runner/VrelSection.hpp"

#include "runner/RunnerGates.hpp"
#include "runner/VrelCharacter.hpp"
#include "runner/VrelLevelGenerator.hpp"
#include "runner/VrelWaypoint.hpp"

#include <string>

engine::Ref<VrelWaypoint> VrelSection::GetCurrentWaypoint() const {
    engine::Object* child = waypointsHolder->child(static_cast<std::size_t>(waypointIndex));
    if (!child)
        throw engine::SetupError("section \"" + object().name + "\" has no waypoint " +
                                 std::to_string(waypointIndex));
    auto* waypoint = child->get<VrelWaypoint>();
    if (!waypoint)
        throw engine::SetupError("waypoint \"" + child->name + "\" has no VrelWaypoint");
    return waypoint;
}

void VrelSection::NextWaypoint() {
    // Three waypoints give the steps 0 to 1, 1 to 2, then a jump or the win. The count is signed
    // so that with no waypoints count - 1 is -1 and the first branch is skipped.
    int count = static_cast<int>(waypointsHolder->children().size());
    Vrelmont::VrelLevelGenerator& track = *Vrelmont::VrelLevelGenerator::Instance;
    Vrelmont::VrelCharacter& fighter = *Vrelmont::VrelCharacter::Instance;
    if (waypointIndex < count - 1) {
        // Leaving waypoint 0 is the landing, also on the first section, where nothing was jumped.
        if (waypointIndex == 0)
            fighter.EndJump();
        waypointIndex += 1;
        runnergates::showProgress();
    } else if (track.sectionIndex < static_cast<int>(track.levelSections.size()) - 1) {
        // This section's waypointIndex stays at its last waypoint; the next section counts with
        // its own.
        track.sectionIndex += 1;
        fighter.StartJump();
    } else {
        fighter.Win();
        runnergates::showTrackFinished();
    }
}
