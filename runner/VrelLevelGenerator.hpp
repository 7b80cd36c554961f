#pragma once

#include "engine/Runtime.hpp"

#include <functional>
#include <map>
#include <string>
#include <vector>

class VrelSection;
class VrelWaypoint;

namespace Vrelmont {

class VrelCharacter;

// Builds the track of the level being played and advances the run from waypoint to waypoint.
class VrelLevelGenerator : public engine::Component {
public:
    inline static engine::Ref<VrelLevelGenerator> Instance;

    // Section templates by level file id: each level file id has its own, whatever ids the level
    // folder skips.
    std::map<int, engine::Template> allSections;
    // What keeps the section of a level file id from being built, each as "FILE: WHAT"; empty when
    // it can be. Unset, every template is taken as buildable.
    std::function<std::vector<std::string>(int levelID)> checkSection;
    engine::Ref<VrelSection> previousSection;
    std::vector<engine::Ref<VrelSection>> levelSections;
    int sectionIndex = 0;
    int sectionsCount = 5;
    int sectionGap = 5;
    int sectionAngle = 10;
    engine::Vec3 sectionOffset{2, 2, 2};
    engine::Ref<VrelCharacter> character;

    void CreateLevel();
    // Asked when the level file is chosen, so that a level without a usable track is never half
    // built: the faults of its section (none when CreateLevel can build it).
    std::vector<std::string> SectionFaults(int levelID) const;
    engine::Ref<VrelWaypoint> GetCurrentWaypoint() const;
    int GetCurrentWaypointIndex() const;
    engine::Ref<VrelWaypoint> NextWaypoint();

protected:
    void awake() override;
};

} // namespace Vrelmont
