#pragma once

#include <filesystem>
#include <iosfwd>

namespace sim {

// Checks every level file of a folder, prints each problem as FILE:LINE: WHAT on `out` and a count on
// `err`, so the problem lines can be read as they stand. Returns the exit code: 1 on any problem.
int checkLevels(const std::filesystem::path& dir, std::ostream& out, std::ostream& err);

} // namespace sim
