#pragma once

namespace app {

// The desktop game: parses the flags, opens the window, runs the scene "Runner" until the player
// quits (or, for checks, for a set number of frames). Returns the process exit code: 0, 1 when the
// game cannot start (no content, no window), 2 for a bad flag.
int runGame(int argc, char** argv);

} // namespace app
