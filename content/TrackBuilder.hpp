#pragma once

#include "content/RunnerData.hpp"
#include "content/RunnerTemplates.hpp"
#include "engine/Runtime.hpp"

#include <memory>

namespace content {

// The section template of one level file id, built from tracks/N.json when the track builder
// creates it: scenery, waypoints (facing the next one), guards placed in the template, waypoints
// that spawn theirs, and obstacles. The track's last enemy is marked `lastEnemy`. A track file
// whose faults leave no waypoint is a set-up error; lesser faults are logged and skipped.
engine::Template sectionTemplate(int levelID, std::shared_ptr<const EnemyCatalog> enemies,
                                 std::shared_ptr<const RunnerLooks> looks);

} // namespace content
