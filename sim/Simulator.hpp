#pragma once

#include <iosfwd>

namespace sim {

// Runs the scene "Runner" headless at fixed 1/60 s frames and plays a script against it, or checks a
// level folder (--check-levels). Returns the exit code: 0 done, 1 the game could not run as asked,
// 2 a bad argument or script line.
int runSimulator(int argc, const char* const* argv, std::istream& in, std::ostream& out, std::ostream& err);

} // namespace sim
