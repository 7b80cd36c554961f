#pragma once

#include <string>
#include <string_view>

namespace app {

// Why the game cannot be shown on the video driver SDL started, or empty when it can. Without a
// display SDL falls back to drivers that draw nowhere (offscreen, dummy); the game would then run
// unseen until killed. Those are fine only when asked for by name in SDL_VIDEODRIVER (`requested`,
// null when unset), as a check or a benchmark might.
std::string displayProblem(std::string_view driver, const char* requested);

} // namespace app
