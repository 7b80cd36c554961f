#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace content {

// Every fault of a content folder, found with the game's own loaders, so the check and the game
// never disagree: the level files (as --check-levels checks them), each level file's track (it must
// be readable, hold a waypoint and end with one last enemy), the enemies, the fighter, and the
// tuning, animation, sound and tutorial data, every value in its range, and the art files. Each fault reads
// "FILE:LINE: WHAT" or "FILE: FIELD: WHAT", its file named as the content does
// ("tuning/board.json"); empty when the content is clean.
std::vector<std::string> checkContent(const std::filesystem::path& root);

} // namespace content
