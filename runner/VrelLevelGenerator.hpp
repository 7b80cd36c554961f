#pragma once

#include "engine/Runtime.hpp"

#include <vector>

class VrelSection;
class VrelWaypoint;

namespace Vrelmont {

class VrelCharacter;

// Builds the track of the level being played and advances the run from waypoint to waypoint.
class VrelLevelGenerator : public engine::Component {
public:
    inline static engine::Ref<VrelLevelGenerator> Instance;

    std::vector<engine::Template> allSections;
    engine::Ref<VrelSection> previousSection;
    std::vector<engine::Ref<VrelSection>> levelSections;
    int sectionIndex = 0;
    int sectionsCount = 5;
    int sectionGap = 5;
    int sectionAngle = 10;
    engine::Vec3 sectionOffset{2, 2, 2};
    engine::Ref<VrelCharacter> character;

    void CreateLevel();
    engine::Ref<VrelWaypoint> GetCurrentWaypoint() const;
    int GetCurrentWaypointIndex() const;
    engine::Ref<VrelWaypoint> NextWaypoint();

protected:
    void awake() override;
};

} // namespace Vrelmont
