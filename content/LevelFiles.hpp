#pragma once

#include "content/RunnerData.hpp"
#include "engine/Resources.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Which level files the content holds, and whether one can be played: a level file id plays its
// own track, tracks/N.json, so a level is playable only with a well-formed file and a usable track.
namespace content {

// A level file id as file names and tuning keys write it: a positive whole number without a
// leading zero ("12"). None for anything else.
std::optional<int> levelFileId(std::string_view text);

// The ids of the content's level files (Levels/N.txt), in increasing order.
std::vector<int> levelFileIds(const engine::Resources& resources);

// What leaves level file `levelID` without a track, each as "FILE: WHAT": tracks/N.json cannot be
// read or holds no usable waypoint. Empty when the track can be built; its lesser faults are
// logged when it is.
std::vector<std::string> trackFaults(const engine::Resources& resources, int levelID,
                                     const EnemyCatalog& enemies);

// What keeps the game from starting, each as "FILE:LINE: WHAT" or "FILE: WHAT": level file 1, the
// level every missing or broken level falls back to, must exist, be well formed and have a track.
// Empty when the game can start.
std::vector<std::string> startLevelFaults(const engine::Resources& resources);

} // namespace content
