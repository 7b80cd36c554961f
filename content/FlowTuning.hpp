#pragma once

#include "engine/Resources.hpp"
#include "flow/VrelThemeManager.hpp"

#include <string>
#include <vector>

class RateGame;

namespace content {

// The colour themes of tuning/themes.json. A theme with a bad colour is left out and reported.
std::vector<Vrelmont::VrelThemeManager::Theme> loadThemes(const engine::Resources& resources,
                                                          std::vector<std::string>& problems);

// Store links and the levels of the rate prompt from tuning/rate_prompt.json; what is missing or
// malformed keeps the component's default.
void loadRatePrompt(const engine::Resources& resources, RateGame& prompt, std::vector<std::string>& problems);

// The cells the tutorial greys out in its two steps (tutorial.json "toGreyOut1", "toGreyOut2"), as
// board cell indices 0 to 24; anything else is reported and left out.
struct TutorialCells {
    std::vector<int> toGreyOut1, toGreyOut2;
};
TutorialCells loadTutorialCells(const engine::Resources& resources, std::vector<std::string>& problems);

} // namespace content
