#pragma once

#include <filesystem>
#include <iosfwd>

namespace sim {

// Checks every level file of a folder, prints each problem as FILE:LINE: WHAT on `out` and a count on
// `err`, so the problem lines can be read as they stand. Returns the exit code: 1 on any problem.
int checkLevels(const std::filesystem::path& dir, std::ostream& out, std::ostream& err);

// Checks a whole content folder (its level files and tracks, runner, tuning, animation, sound and
// tutorial data) the same way: each problem on `out`, a count or "ok" summary on `err`. Returns 1 on
// any problem, else 0.
int checkContent(const std::filesystem::path& root, std::ostream& out, std::ostream& err);

} // namespace sim
