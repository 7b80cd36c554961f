/*
 * Asks the track first and the fighter second, so nothing moves before the current section exists.
 */
#include "board/RunnerGates.hpp"

#include "runner/VrelCharacter.hpp"
#include "runner/VrelLevelGenerator.hpp"

namespace runnergates {

bool startRunAtFirstWaypoint() {
    const Vrelmont::VrelLevelGenerator* track = Vrelmont::VrelLevelGenerator::Instance.get();
    if (!track)
        return false;
    const int section = track->sectionIndex;
    if (section < 0 || section >= static_cast<int>(track->levelSections.size()) ||
        !track->levelSections[static_cast<std::size_t>(section)])
        return false;
    if (auto* fighter = Vrelmont::VrelCharacter::Instance.get();
        fighter && track->GetCurrentWaypointIndex() == 0)
        fighter->StartMoving();
    // Also true without a fighter or at a later waypoint: only a missing track is worth asking
    // about again.
    return true;
}

} // namespace runnergates
